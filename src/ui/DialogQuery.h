#pragma once

// Whether a dialog is current: the scene buttons' keys and the first
// screen's back key act only when none is.

namespace ui {

bool DialogIsCurrent();

}  // namespace ui
