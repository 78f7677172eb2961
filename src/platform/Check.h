#pragma once

// Checks of required wiring, evaluated once when a component wakes (in its
// Awake): a field the screen cannot work without that the builder left unset
// stops debug and test builds at once with the message on stderr; release
// builds (NDEBUG) write the message to the log and play on.
//
//     REQUIRE_FIELD(brickTemplate, "MainController needs brickTemplate");

namespace platform {

class Component;

// Reports `message` unless `present`; see REQUIRE_FIELD.
void CheckRequiredField(const Component& component, bool present, const char* message);

}  // namespace platform

// Inside a member function of a component.
#define REQUIRE_FIELD(field, message) ::platform::CheckRequiredField(*this, (field) != nullptr, message)
