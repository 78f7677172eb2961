#include "platform/Text.h"

#include "platform/Node.h"

namespace platform {

void SetText(Node* node, const std::string& text) {
    if (node == nullptr) return;
    if (auto* t = node->GetComponent<Text>()) t->SetText(text);
}

}  // namespace platform
