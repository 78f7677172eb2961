#pragma once

// Emscripten's libc++ (LLVM 14) has std::to_chars and std::from_chars for
// integers only. The game uses the floating ones too; the browser build
// includes this header first in every file, so they are there as well.

#include <charconv>

namespace std {

to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value);
from_chars_result from_chars(const char* first, const char* last, float& value);
from_chars_result from_chars(const char* first, const char* last, double& value);

}  // namespace std
