// The float text of the logs and the enciphered store: shortest and exact.

#include <charconv>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/FloatText.h"

namespace {

TEST(FloatText, IsTheShortestTextThatReadsBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // Covers both ends of the float range. The smallest positive float is about 1.4e-45, but
    // "1e-45" is enough, as no other float lies nearer.
    const Case cases[] = {
        {0.1f, "0.1"},
        {30.0f, "30"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = platform::ShortestText(c.value);
        EXPECT_EQ(text, c.text);
        float back = 0.0f;
        // On failure from_chars leaves back at zero, so a text such as "30" that could not be read
        // would show up as a mismatch.
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, c.value);
    }
}

}  // namespace
