/*
 * Holds the parsed JSON tree and its lookups, a recursive-descent reader that fills the tree, and
 * the quoting used when writing strings. parseJson resets the output, reads one value and then
 * allows nothing but white space after it. JsonReader advances a single pointer across the
 * caller's text and writes each value in place into the output tree, so a failed parse can leave
 * the tree partly filled. Lookups scan an object's members in their stored order.
 */
#include "session/json.h"

#include <cmath>

namespace vxm {

JsonValue::JsonValue(JsonValue&& other) noexcept
    : kind(other.kind),
      boolValue(other.boolValue),
      isInteger(other.isInteger),
      integer(other.integer),
      number(other.number),
      text(std::move(other.text)),
      items(std::move(other.items)),
      members(std::move(other.members)) {
    // Clearing makes the moved-from string certainly empty, since a moved-from std::string is only
    // guaranteed to be valid.
    other.text.clear();
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this != &other) {
        kind = other.kind;
        boolValue = other.boolValue;
        isInteger = other.isInteger;
        integer = other.integer;
        number = other.number;
        text = std::move(other.text);
        items = std::move(other.items);
        members = std::move(other.members);
        other.text.clear();
    }
    return *this;
}

// Linear scan, so with duplicate keys the first one wins; a value that is not an object returns
// nullptr.
const JsonValue* JsonValue::find(const std::string& key) const {
    if (kind != JsonKind::Object) return nullptr;
    for (const JsonMember& m : members) {
        if (m.key == key) return &m.value;
    }
    return nullptr;
}

int64_t JsonValue::intMember(const std::string& key, int64_t fallback) const {
    const JsonValue* v = find(key);
    // Only integral numbers count: 3.0, 1e2 or a number past the int64 range falls back, as do a
    // missing key and a string.
    if (v == nullptr || v->kind != JsonKind::Number || !v->isInteger) return fallback;
    return v->integer;
}

std::string JsonValue::stringMember(const std::string& key) const {
    const JsonValue* v = find(key);
    // Empty both for a missing key and for a non-string, so callers can't tell these from a real
    // empty string.
    if (v == nullptr || v->kind != JsonKind::String) return std::string();
    return v->text;
}

namespace {

// Recursive descent over the caller's text; nothing is copied but the decoded strings. Every read
// checks the end first, and the depth check comes before any recursion.
class JsonReader {
public:
    JsonReader(const char* begin, const char* end) : p_(begin), end_(end) {}

    bool atEnd() const { return p_ == end_; }

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }

    bool value(JsonValue& out, int depth) {
        // Depth is 0 at the top, and each array or object element is read at depth + 1, so the
        // limit bounds the recursion.
        if (p_ == end_ || depth > kJsonMaxDepth) return false;
        switch (*p_) {
            case '"':
                ++p_;
                out.kind = JsonKind::String;
                return string(out.text);
            case '[':
                ++p_;
                out.kind = JsonKind::Array;
                return array(out, depth);
            case '{':
                ++p_;
                out.kind = JsonKind::Object;
                return object(out, depth);
            case 't':
                // The kind is set before the literal is checked; a misspelling such as "tru" fails
                // the whole parse.
                out.kind = JsonKind::Bool;
                out.boolValue = 1;
                return literal("true");
            case 'f':
                out.kind = JsonKind::Bool;
                out.boolValue = 0;
                return literal("false");
            case 'n':
                out.kind = JsonKind::Null;
                return literal("null");
            // Any other first character goes to number, which refuses anything not starting with
            // '-' or a digit, so stray characters fail there.
            default:
                out.kind = JsonKind::Number;
                return number(out);
        }
    }

private:
    bool literal(const char* word) {
        for (; *word != '\0'; ++word, ++p_) {
            if (p_ == end_ || *p_ != *word) return false;
        }
        return true;
    }

    bool array(JsonValue& out, int depth) {
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        // After a comma the loop reads another value at once, so a trailing comma as in [1,]
        // fails: the ']' reaches number and is refused.
        for (;;) {
            skipSpace();
            out.items.emplace_back();
            if (!value(out.items.back(), depth + 1)) return false;
            skipSpace();
            if (p_ == end_) return false;
            const char c = *p_++;
            if (c == ']') return true;
            if (c != ',') return false;
        }
    }

    bool object(JsonValue& out, int depth) {
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            skipSpace();
            // Keys must be strings, so an unquoted key, or a trailing comma before '}', fails
            // here.
            if (p_ == end_ || *p_ != '"') return false;
            ++p_;
            out.members.emplace_back();
            JsonMember& member = out.members.back();
            if (!string(member.key)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            skipSpace();
            if (!value(member.value, depth + 1)) return false;
            skipSpace();
            if (p_ == end_) return false;
            const char c = *p_++;
            if (c == '}') return true;
            if (c != ',') return false;
        }
    }

    // Four hex digits of a \u escape.
    bool hex4(uint32_t& code) {
        // Reads and consumes exactly four characters; with too few left it fails without reading
        // past the end.
        if (end_ - p_ < 4) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            uint32_t d;
            if (c >= '0' && c <= '9') {
                d = static_cast<uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                d = static_cast<uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                d = static_cast<uint32_t>(c - 'A' + 10);
            } else {
                return false;
            }
            code = (code << 4) | d;
        }
        return true;
    }

    // Encodes one code point as UTF-8 of one to four bytes: U+00E9 gives C3 A9.
    static void appendUtf8(std::string& out, uint32_t code) {
        if (code <= 0x7F) {
            out += static_cast<char>(code);
        } else if (code <= 0x7FF) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code <= 0xFFFF) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // After the opening quote.
    bool string(std::string& out) {
        for (;;) {
            if (p_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_++);
            if (c == '"') return true;
            // Raw control characters must arrive escaped, while bytes from 128 up are copied
            // without any UTF-8 check.
            if (c < 32) return false;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (p_ == end_) return false;
            switch (*p_++) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t code;
                    if (!hex4(code)) return false;
                    // A low surrogate with no high half before it is refused.
                    if (code >= 0xDC00 && code <= 0xDFFF) return false;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        // A high surrogate must be followed at once by its low half.
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        uint32_t low;
                        if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        code = (code - 0xD800) * 1024 + (low - 0xDC00) + 0x10000;
                    }
                    appendUtf8(out, code);
                    break;
                }
                default: return false;
            }
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // A digit-by-digit conversion, not a correctly rounded one: documents carry counts, ids and
    // times, and both programs read them the same way.
    bool number(JsonValue& out) {
        const bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !isDigit(*p_)) return false;
        // Leading zeros are refused: 0 and 0.5 pass, 01 does not.
        if (*p_ == '0' && end_ - p_ >= 2 && isDigit(p_[1])) return false;

        uint64_t magnitude = 0;
        bool overflow = false;
        double v = 0.0;
        while (p_ != end_ && isDigit(*p_)) {
            const uint64_t d = static_cast<uint64_t>(*p_ - '0');
            // Flags overflow before the multiply would wrap. The double v keeps accumulating
            // either way, so huge integers still parse as plain numbers.
            if (magnitude > (UINT64_MAX - d) / 10) overflow = true;
            magnitude = magnitude * 10 + d;
            v = v * 10.0 + static_cast<double>(d);
            ++p_;
        }

        bool fraction = false;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            fraction = true;
            double b = 0.1;
            while (p_ != end_ && isDigit(*p_)) {
                v += static_cast<double>(*p_ - '0') * b;
                b *= 0.1;
                ++p_;
            }
        }

        bool exponent = false;
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            bool expNegative = false;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) {
                expNegative = *p_ == '-';
                ++p_;
            }
            if (p_ == end_ || !isDigit(*p_)) return false;
            exponent = true;
            int e = 0;
            while (p_ != end_ && isDigit(*p_)) {
                e = e * 10 + (*p_ - '0');
                // The cap keeps e from overflowing on long exponent strings; scaling by 10^1000 or
                // 10^-1000 already gives inf or 0, so the result is unchanged.
                if (e > 1000) e = 1000;
                ++p_;
            }
            // A zero mantissa stays zero whatever the exponent: 0 x 10^1000 would otherwise be
            // 0 x inf, a NaN.
            if (v != 0.0) v *= std::pow(10.0, expNegative ? -e : e);
        }

        // Callers store and compare these numbers; a value beyond the double range (or a huge
        // mantissa scaled back down, inf x 0) is refused rather than handed on as inf or NaN.
        if (!std::isfinite(v)) return false;

        out.number = negative ? -v : v;
        // Integer only with no fraction or exponent and within int64: -9223372036854775808 is
        // accepted, 9223372036854775808 is not. The input -0 gives integer 0, while number holds
        // -0.0.
        if (!fraction && !exponent && !overflow && magnitude <= (negative ? (1ULL << 63) : (1ULL << 63) - 1)) {
            out.isInteger = 1;
            // Negating in unsigned arithmetic keeps 2^63 from overflowing before the cast.
            out.integer = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
        }
        return true;
    }

    const char* p_;
    const char* end_;
};

}  // namespace

bool parseJson(const std::string& text, JsonValue& out) {
    // Resetting first drops anything left from an earlier parse, since the reader only appends to
    // items and members.
    out = JsonValue();
    JsonReader reader(text.data(), text.data() + text.size());
    reader.skipSpace();
    if (!reader.value(out, 0)) return false;
    reader.skipSpace();
    // Anything but white space after the value fails, so "1 2" is refused.
    return reader.atEnd();
}

std::string quoteJson(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Only the quote, the backslash and control characters are escaped; bytes from 128 up pass
        // through unchanged.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 32) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

}  // namespace vxm
