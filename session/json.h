#pragma once
// A small JSON reader and a string-literal writer for website answers, release descriptions,
// sign-in tickets and the account documents. There is no general writer: callers assemble objects
// as text and pass every string they put in through quoteJson.
#include <cstdint>
#include <string>
#include <vector>

namespace vxm {

enum class JsonKind : uint8_t { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };

struct JsonMember;

// One parsed value; it owns all of its children.
struct JsonValue {
    JsonKind kind = JsonKind::Null;
    uint8_t boolValue = 0;
    // Set when the number was written as an integer that fits in 64 bits (then `integer` holds it).
    uint8_t isInteger = 0;
    int64_t integer = 0;
    double number = 0.0;  // every number, integer or not; always finite
    std::string text;     // unescaped bytes, not checked as UTF-8
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  // document order; duplicate keys are all kept

    JsonValue() = default;
    JsonValue(const JsonValue&) = default;
    JsonValue& operator=(const JsonValue&) = default;
    // Moves the text and the children; the source's text is left empty on every library.
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(JsonValue&& other) noexcept;

    // The first member whose key matches byte for byte; null when absent or not an object.
    const JsonValue* find(const std::string& key) const;
    // The first member's integer when it is an integral number, else fallback. A later member
    // with the same key is never consulted.
    int64_t intMember(const std::string& key, int64_t fallback) const;
    // The first member's text when it is a string, else the empty string.
    std::string stringMember(const std::string& key) const;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

// Deepest allowed nesting: a value may be enclosed by at most this many arrays and objects. It
// also bounds the reader's recursion.
constexpr int kJsonMaxDepth = 32;

// True only when the whole text is one JSON value with optional white space around it. On false,
// out holds whatever was built before the error and must not be used.
bool parseJson(const std::string& text, JsonValue& out);

// The text as a JSON string literal, quotes included. Bytes from 127 up pass unchanged, so UTF-8
// stays as it is.
std::string quoteJson(const std::string& text);

}  // namespace vxm
