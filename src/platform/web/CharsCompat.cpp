/*
 * Turns floats and doubles into text and back through the C library's snprintf and strtod. The std
 * overloads at the end pick the type and digit limit; two templates do the work and report through
 * the standard result structs.
 */
#include "platform/web/CharsCompat.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The shortest "%g" text that reads back as exactly `value`.
template <class T>
std::to_chars_result Shortest(char* first, char* last, T value, int maxDigits) {
    char buf[64];
    int n = 0;
    // Tries one digit first: 0.1 gives "0.1", reads back equal and stops there. NaN never equals
    // itself, so it needs its own way out.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        const T back = static_cast<T>(std::strtod(buf, nullptr));
        if (back == value || std::isnan(value)) break;
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    // No terminating zero is written; the caller goes by the returned end.
    std::memcpy(first, buf, static_cast<std::size_t>(n));
    return {first + n, std::errc()};
}

// Like std::from_chars: no leading blanks or plus sign; the longest number at the start.
template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+')
        return {first, std::errc::invalid_argument};
    // strtod needs a terminating zero, which the caller's range may not have.
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // Maps the end in the copy back to the caller's text: "12.5abc" stops 4 characters in.
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = static_cast<T>(v);
    return {stop, std::errc()};
}

}  // namespace

namespace std {

// Nine digits are enough to tell any two floats apart, and 17 any two doubles.
to_chars_result to_chars(char* first, char* last, float value) { return Shortest(first, last, value, 9); }
to_chars_result to_chars(char* first, char* last, double value) { return Shortest(first, last, value, 17); }
from_chars_result from_chars(const char* first, const char* last, float& value) { return Parse(first, last, value); }
from_chars_result from_chars(const char* first, const char* last, double& value) { return Parse(first, last, value); }

}  // namespace std
