#pragma once

// The fingerprint a replay is checked by: the board, the score and the
// preference store (as the game reads them, so the cipher's fresh nonces and
// key do not count), the scene and the frame.

#include <string>

namespace platform {
class Engine;
}

namespace platform::replay {

// 16 lowercase hex digits.
std::string StateDigest(Engine& engine);

// The text the digest is taken of, for a look when two runs disagree.
std::string DigestedState(Engine& engine);

}  // namespace platform::replay
