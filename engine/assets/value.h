// Property-list values: a variant of bool, int, double, string, array and map.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
  public:
    enum class Type { None, Boolean, Integer, Double, String, Vector, Map };
    Value() = default;
    explicit Value(bool b);
    explicit Value(int i);
    // Property-list integers beyond int keep their value; asInt() clamps them.
    explicit Value(long long i);
    explicit Value(double d);
    explicit Value(std::string s);
    explicit Value(const char* s);
    explicit Value(ValueVector v);
    explicit Value(ValueMap m);
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    Type getType() const { return type; }
    bool isNull() const { return type == Type::None; }
    // Conversions as a property list reader expects: strings convert to numbers, numbers to text.
    bool asBool() const;
    int asInt() const;
    double asDouble() const;
    float asFloat() const { return float(asDouble()); }
    std::string asString() const;
    // Empty containers when the value holds something else.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

  private:
    Type type = Type::None;
    bool b = false;
    long long i = 0;
    double d = 0;
    std::string s;
    ValueVector* vec = nullptr;
    ValueMap* map = nullptr;
};

}  // namespace engine
