#pragma once

// Checks of required wiring, evaluated once when a component wakes (in its
// Awake): a field the screen cannot work without that the builder left unset
// stops the run at once with the message on stderr, in every build. Code after
// the check uses the field without testing it again.
//
//     REQUIRE_FIELD(brickTemplate, "MainController needs brickTemplate");

namespace platform {

class Component;

// Reports `message` unless `present`; see REQUIRE_FIELD.
void CheckRequiredField(const Component& component, bool present, const char* message);

}  // namespace platform

// Inside a member function of a component.
#define REQUIRE_FIELD(field, message) ::platform::CheckRequiredField(*this, (field) != nullptr, message)
