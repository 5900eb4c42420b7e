// Shortest round-trip number text through printf's correctly rounded digits, so
// a build whose C++ library lacks floating-point to_chars writes the same dumps.
#include "engine/platform/number_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Writes the digits and decimal exponent (d.ddd × 10^exp) in fixed or
// scientific form, whichever is shorter, fixed on a tie. A whole number in
// fixed form is written exactly ("123456792", not "123456790"), as to_chars does.
std::string layOut(double value, bool negative, const std::string& digits, int exp) {
    const int n = int(digits.size());
    std::string fixed;
    if (exp >= n - 1) {
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
        fixed = whole;
    } else if (exp >= 0) {
        fixed = digits.substr(0, size_t(exp + 1)) + "." + digits.substr(size_t(exp + 1));
    } else {
        fixed = "0." + std::string(size_t(-exp - 1), '0') + digits;
    }
    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    sci += e;
    const std::string& best = fixed.size() <= sci.size() ? fixed : sci;
    return negative ? "-" + best : best;
}

// Splits printf's "%.*e" text ("-1.2345e+02") into digits and exponent.
void splitScientific(const char* text, bool& negative, std::string& digits, int& exp) {
    negative = *text == '-';
    if (negative) ++text;
    digits.clear();
    for (; *text && *text != 'e'; ++text) {
        if (*text != '.') digits += *text;
    }
    exp = *text == 'e' ? std::atoi(text + 1) : 0;
    // Trailing zeros carry nothing ("1.0e+02" is "1e+02").
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <typename T>
std::string shortest(T value, int maxDigits, T (*read)(const char*, char**)) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    for (int precision = 0; precision < maxDigits; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, double(value));
        if (read(buf, nullptr) == value) break;
    }
    bool negative = false;
    std::string digits;
    int exp = 0;
    splitScientific(buf, negative, digits, exp);
    return layOut(double(value), negative, digits, exp);
}

}  // namespace

std::string shortestText(float value) {
    return shortest<float>(value, 9, std::strtof);
}

std::string shortestText(double value) {
    return shortest<double>(value, 17, std::strtod);
}

bool parseDecimal(const std::string& text, double& value) {
    const char* s = text.c_str();
    const char* p = s;
    if (*p == '-') ++p;
    // strtod would also take spaces, '+', hexadecimal, "inf" and "nan".
    if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.')) return false;
    if (text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end != s + text.size() || end == s) return false;
    if (errno == ERANGE) return false;  // past the range, or below it
    value = v;
    return true;
}

}  // namespace engine
