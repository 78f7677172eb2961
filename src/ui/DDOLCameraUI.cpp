#include "ui/DDOLCameraUI.h"

#include "ui/GTil.h"

void DDOLCameraUI::Start() { GTil::Init(*this); }
