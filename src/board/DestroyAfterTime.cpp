#include "board/DestroyAfterTime.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Timer.h"

void DestroyAfterTime::Start() {
    Timer::Schedule(*this, time, [this] { GetEngine().Destroy(GetNode()); });
}
