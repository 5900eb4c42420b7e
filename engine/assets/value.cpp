// Property-list values and their conversions.
#include "engine/assets/value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// Converts property-list values between kinds and manages the storage behind them. The type tag
// decides which field is read: every conversion switches on it or tests it, and a kind that
// doesn't fit gives zero, false or an empty result instead of an error. Arrays and maps sit on the
// heap behind owning raw pointers, so copying, moving and destruction must keep tag and pointers
// in step.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

int clampToInt(long long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(v);
}

// Truncates toward zero like a C cast, but saturates instead of overflowing.
int doubleToInt(double d) {
    // NaN goes first: it fails both range tests below, and casting it to int is undefined.
    if (std::isnan(d)) return 0;
    // The range is tested before the cast, which is undefined outside int. 3e9 gives 2147483647,
    // while -2.9 passes through and becomes -2.
    if (d >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(d);
}

// Leading whitespace and a number; the rest of the text is ignored, as atof does.
double parseDouble(const std::string& s) {
    const char* begin = s.c_str();
    char* end = nullptr;
    double d = std::strtod(begin, &end);
    // strtod leaves end at begin when it finds no number, so "12px" gives 12 and "px" gives 0.
    return end == begin ? 0.0 : d;
}

std::string formatDouble(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    // Fifteen digits keep 0.1 as "0.1". A value that doesn't read back equal, such as 1.0/3, gets
    // seventeen, which is enough to restore any double.
    if (std::strtod(buf, nullptr) != d) std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

}  // namespace

Value::Value(bool v) : type(Type::Boolean), b(v) {}
Value::Value(int v) : type(Type::Integer), i(v) {}
Value::Value(long long v) : type(Type::Integer), i(v) {}
Value::Value(double v) : type(Type::Double), d(v) {}
Value::Value(std::string v) : type(Type::String), s(std::move(v)) {}
// A null pointer becomes empty text, since building a std::string from null is undefined.
Value::Value(const char* v) : type(Type::String), s(v ? v : "") {}
Value::Value(ValueVector v) : type(Type::Vector), vec(new ValueVector(std::move(v))) {}
Value::Value(ValueMap m) : type(Type::Map), map(new ValueMap(std::move(m))) {}

// Containers are cloned, nested values included, because each Value deletes its own.
Value::Value(const Value& o)
    : type(o.type),
      b(o.b),
      i(o.i),
      d(o.d),
      s(o.s),
      vec(o.vec ? new ValueVector(*o.vec) : nullptr),
      map(o.map ? new ValueMap(*o.map) : nullptr) {}

Value::Value(Value&& o) noexcept
    : type(o.type), b(o.b), i(o.i), d(o.d), s(std::move(o.s)), vec(o.vec), map(o.map) {
    // The source must give up its pointers, or both destructors would delete the same container.
    o.type = Type::None;
    o.vec = nullptr;
    o.map = nullptr;
}

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // Copying before anything is released leaves this value intact if an allocation throws,
        // and lets it be assigned from an element of its own container.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        delete vec;
        delete map;
        type = o.type;
        b = o.b;
        i = o.i;
        d = o.d;
        s = std::move(o.s);
        vec = o.vec;
        map = o.map;
        o.type = Type::None;
        o.vec = nullptr;
        o.map = nullptr;
    }
    return *this;
}

Value::~Value() {
    delete vec;
    delete map;
}

bool Value::asBool() const {
    switch (type) {
        case Type::Boolean:
            return b;
        case Type::Integer:
            return i != 0;
        case Type::Double:
            return d != 0;
        case Type::String:
            // "true"/"yes" or a nonzero number; "false", "0", "" and other text are false.
            if (s == "true" || s == "TRUE" || s == "True" || s == "yes" || s == "YES") return true;
            return parseDouble(s) != 0;
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (type) {
        case Type::Boolean:
            return b ? 1 : 0;
        case Type::Integer:
            return clampToInt(i);
        case Type::Double:
            return doubleToInt(d);
        case Type::String: {
            const char* begin = s.c_str();
            char* end = nullptr;
            errno = 0;
            long long v = std::strtoll(begin, &end, 10);
            if (end == begin) return 0;
            // strtoll stops at the point or exponent, so "1e3" would read as 1. Parsing again as a
            // double gives 1000, and "2.7" gives 2.
            if (*end == '.' || *end == 'e' || *end == 'E') return doubleToInt(parseDouble(s));
            return clampToInt(v);  // strtoll saturates on overflow
        }
        default:
            return 0;
    }
}

double Value::asDouble() const {
    switch (type) {
        case Type::Boolean:
            return b ? 1.0 : 0.0;
        case Type::Integer:
            return double(i);
        case Type::Double:
            return d;
        case Type::String:
            return parseDouble(s);
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    switch (type) {
        case Type::Boolean:
            return b ? "true" : "false";
        case Type::Integer:
            return std::to_string(i);
        case Type::Double:
            return formatDouble(d);
        case Type::String:
            return s;
        default:
            return "";
    }
}

// The reference points into this value or at the shared empty vector; assigning to or destroying
// the value ends the former.
const ValueVector& Value::asValueVector() const {
    return type == Type::Vector && vec ? *vec : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    return type == Type::Map && map ? *map : kEmptyMap;
}

}  // namespace engine
