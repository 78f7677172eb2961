#include "progress/TButton.h"

#include "platform/Image.h"
#include "platform/Node.h"

void TButton::SetIsOn(bool value) {
    isOn = value;
    RefreshPicture();
}

void TButton::OnButtonClick() {
    MyButton::OnButtonClick();
    SetIsOn(!isOn);
}

void TButton::RefreshPicture() {
    if (auto* image = GetNode().GetComponent<platform::Image>()) image->SetPicture(isOn ? on : off);
}
