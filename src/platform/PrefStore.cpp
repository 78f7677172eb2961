/*
 * Hands the value to the setter of whichever type the variant holds at the moment.
 */
#include "platform/PrefStore.h"

#include <type_traits>

namespace platform {

void PrefStore::Set(const std::string& key, const PrefValue& value) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // T is matched exactly, so a bool is not taken for an int.
            if constexpr (std::is_same_v<T, int>)
                SetInt(key, x);
            else if constexpr (std::is_same_v<T, float>)
                SetFloat(key, x);
            else if constexpr (std::is_same_v<T, bool>)
                SetBool(key, x);
            else
                SetString(key, x);
        },
        value);
}

}  // namespace platform
