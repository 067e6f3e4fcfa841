// WebCompat.h -- the few C++20 library pieces the browser toolchain's libc++ lacks: <coroutine>
// (it ships only <experimental/coroutine>), std::bit_cast, and float std::to_chars/from_chars.
// Force-included into every browser build file; the desktop build never sees it.
#pragma once

#ifdef __cplusplus
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <experimental/coroutine>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

#if !defined(__cpp_lib_bit_cast)
// The size and trivially-copyable checks sit in the requires clause, so a bad pair of types drops
// out of overload resolution. The builtin also works in constant expressions, which a memcpy
// version could not.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

namespace ph_web_compat {

// Shortest text that reads back as the same value, as std::to_chars does: the fewest significant
// digits that round-trip, written fixed or scientific, whichever is shorter (fixed on a tie).
template <class F>
to_chars_result ShortestToChars(char* first, char* last, F value, int maxDigits) {
    // Room for the longest fixed text: the largest double has 309 integer digits, and the smallest
    // ones need about 340 decimals at 17 significant digits.
    char buf[400];
    int n = 0;
    // NaN, infinity and zero are settled first because the digit search below compares by value:
    // NaN never equals itself, and signbit is needed to tell -0 from 0.
    if (std::isnan(value)) {
        n = std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        n = std::snprintf(buf, sizeof buf, "%s", value < 0 ? "-inf" : "inf");
    } else if (value == 0) {
        n = std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-0" : "0");
    } else {
        char sci[64];
        int digits = 1;
        // Tries one significant digit more each round until the text reads back as the same F. For
        // 1500, one digit gives 2e+03, which fails, and two give 1.5e+03, which matches, so digits
        // stays at 2.
        for (; digits <= maxDigits; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
            if (static_cast<F>(std::strtod(sci, nullptr)) == value) break;
        }
        const char* e = std::strchr(sci, 'e');
        const int exponent = e ? std::atoi(e + 1) : 0;
        // Decimals the fixed form needs to show the same digits. 0.25 has digits 2 and exponent
        // -1, giving 2 decimals; 1500 has digits 2 and exponent 3, giving -2, which is raised to
        // 0.
        const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
        char fixed[400];
        int fn = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
        int sn = static_cast<int>(std::strlen(sci));
        // 10000 is five characters both ways (10000, 1e+04) and stays fixed; 100000 is six against
        // five and becomes 1e+05.
        if (fn > 0 && fn <= sn) {
            std::memcpy(buf, fixed, static_cast<size_t>(fn));
            n = fn;
        } else {
            std::memcpy(buf, sci, static_cast<size_t>(sn));
            n = sn;
        }
    }
    // A result that exactly fills the range is accepted, since no terminating zero is written. On
    // failure the caller's buffer is untouched.
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc()};
}

// Builds a printf conversion at run time: the format picks the letter placed after "%.*", and the
// precision fills the star. A format other than fixed, scientific or hex is printed with g.
template <class F>
to_chars_result FormatToChars(char* first, char* last, F value, chars_format fmt, int precision) {
    char conversion[8] = "%.*";
    conversion[3] = fmt == chars_format::fixed        ? 'f'
                    : fmt == chars_format::scientific ? 'e'
                    : fmt == chars_format::hex        ? 'a'
                                                      : 'g';
    conversion[4] = '\0';
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, conversion, precision, static_cast<double>(value));
    // snprintf returns the length it wanted, not what it stored, so a length of 512 or more means
    // buf holds cut-off text and must not be copied.
    if (n < 0 || n >= static_cast<int>(sizeof buf) || n > last - first)
        return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc()};
}

// Parses like std::from_chars in the general format: no leading '+', no leading spaces, no
// "0x"; the value through strtod on a terminated copy of the longest matching prefix.
template <class F>
from_chars_result FloatFromChars(const char* first, const char* last, F& value) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    const char* digitsStart = p;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Setting bit 0x20 turns an ASCII capital into its small letter, enough for comparing against
    // the lowercase words below.
    auto lower = [](char c) { return static_cast<char>(c | 0x20); };
    auto matchWord = [&](const char* word) {
        // Works on a copy of p and moves p only after a full match, so a failed word leaves the
        // position ready for the next one.
        const char* q = p;
        for (; *word; ++word, ++q)
            if (q >= last || lower(*q) != *word) return false;
        p = q;
        return true;
    };
    bool special = false;
    if (p < last && !isDigit(*p) && *p != '.') {
        // The longer word must be tried first; otherwise "infinity" would match as "inf" and leave
        // "inity" unread.
        if (matchWord("infinity") || matchWord("inf") || matchWord("nan"))
            special = true;
        else
            return {first, errc::invalid_argument};
    }
    if (!special) {
        bool any = false;
        while (p < last && isDigit(*p)) ++p, any = true;
        if (p < last && *p == '.') {
            ++p;
            while (p < last && isDigit(*p)) ++p, any = true;
        }
        // At least one digit is required on either side of the point: "5." and ".5" pass, while
        // ".", "-" and empty input fail with the pointer back at first.
        if (!any) return {first, errc::invalid_argument};
        if (p < last && (*p == 'e' || *p == 'E')) {
            const char* q = p + 1;
            if (q < last && (*q == '+' || *q == '-')) ++q;
            // The exponent is taken only when a digit follows. For "2.5e+x" p stays on the e, so
            // the value is 2.5 and the returned pointer shows where the unread text begins.
            if (q < last && isDigit(*q)) {
                while (q < last && isDigit(*q)) ++q;
                p = q;
            }
        }
    }
    (void)digitsStart;
    std::string text(first, p);
    // strtod sets errno on a range error but never clears it, so an old ERANGE would otherwise be
    // mistaken for this call's.
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    F result = static_cast<F>(d);
    // The infinity test catches values that fit a double but not a float, such as 1e39; a
    // spelled-out infinity is exempt. The target variable keeps its old value on this path.
    if (errno == ERANGE || (std::isinf(result) && !special)) return {p, errc::result_out_of_range};
    value = result;
    return {p, errc()};
}

}  // namespace ph_web_compat

#if !defined(__cpp_lib_to_chars)
// Nine significant digits are enough to tell any two floats apart, and seventeen do the same for
// doubles in the overload below, so the digit search has a known upper bound.
inline to_chars_result to_chars(char* first, char* last, float value) {
    return ph_web_compat::ShortestToChars(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return ph_web_compat::ShortestToChars(first, last, value, 17);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt,
                                int precision) {
    return ph_web_compat::FormatToChars(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
    return ph_web_compat::FormatToChars(first, last, value, fmt, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return ph_web_compat::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return ph_web_compat::FloatFromChars(first, last, value);
}
#endif

}  // namespace std
#endif
