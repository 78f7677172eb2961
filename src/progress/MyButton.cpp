#include "progress/MyButton.h"

#include "platform/Button.h"
#include "platform/Node.h"
#include "progress/PlaySfx.h"

void MyButton::Awake() {
    if (bound_) return;
    button_ = GetNode().GetComponent<platform::Button>();
    if (button_ == nullptr) return;
    button_->AddListener(this, &MyButton::OnButtonClick);
    bound_ = true;
}

void MyButton::OnButtonClick() { PlayButtonSound(); }
