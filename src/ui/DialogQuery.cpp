#include "ui/DialogQuery.h"

namespace ui {

// Wired to the dialog manager once it is part of the build.
bool DialogIsCurrent() { return false; }

}  // namespace ui
