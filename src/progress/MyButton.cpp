#include "progress/MyButton.h"

#include "platform/Button.h"
#include "platform/Node.h"
#include "progress/PlaySfx.h"

void MyButton::Awake() {
    if (bound_) return;  // a copy rebound in Remap
    button_ = GetNode().GetComponent<platform::Button>();
    if (button_ == nullptr) return;
    handler_ = button_->onClick.size();
    button_->onClick.emplace_back();
    Bind();
}

void MyButton::Bind() {
    button_->onClick[handler_] = [this] { OnButtonClick(); };
    bound_ = true;
}

void MyButton::Remap(const platform::CloneMap& map) {
    if (!bound_) return;
    platform::Button* copy = map.Map(button_);
    if (copy == button_ || handler_ >= copy->onClick.size()) {
        bound_ = false;  // not found in the copy: bind afresh when woken
        button_ = nullptr;
        return;
    }
    button_ = copy;
    Bind();
}

void MyButton::OnDestroy() {
    // The engine button may outlive this component by a frame; leave it a
    // handler that does nothing.
    if (bound_ && button_ != nullptr && handler_ < button_->onClick.size()) button_->onClick[handler_] = nullptr;
    bound_ = false;
}

void MyButton::OnButtonClick() { PlayButtonSound(); }
