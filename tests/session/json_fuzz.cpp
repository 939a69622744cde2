// Feeds arbitrary bytes to the JSON reader. Beyond not crashing: every number it hands out is
// finite, nesting never passes the limit, a document written back reads back as the same tree,
// and any byte string survives quoteJson and a parse unchanged.
#include "session/json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using vxm::JsonKind;
using vxm::JsonValue;

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "json_fuzz: %s\n", what);
        std::abort();
    }
}

// Depth of the deepest value, the top level being 0.
int depthOf(const JsonValue& v) {
    int deepest = 0;
    for (const JsonValue& item : v.items) deepest = std::max(deepest, depthOf(item) + 1);
    for (const auto& m : v.members) deepest = std::max(deepest, depthOf(m.value) + 1);
    return deepest;
}

void checkNumbers(const JsonValue& v) {
    if (v.kind == JsonKind::Number) {
        check(std::isfinite(v.number), "non-finite number");
        if (v.isInteger) {
            // Small integers are exact in the double as well.
            if (v.integer > -(1LL << 52) && v.integer < (1LL << 52)) {
                check(v.number == static_cast<double>(v.integer), "integer and double disagree");
            }
        }
    }
    for (const JsonValue& item : v.items) checkNumbers(item);
    for (const auto& m : v.members) checkNumbers(m.value);
}

// A test-only writer: the reader's counterpart that the program itself does not need.
// `inRange` turns false for numbers so large that printing and re-reading them may overflow.
void write(const JsonValue& v, std::string& out, bool& inRange) {
    switch (v.kind) {
        case JsonKind::Null: out += "null"; break;
        case JsonKind::Bool: out += v.boolValue ? "true" : "false"; break;
        case JsonKind::Number: {
            char buffer[64];
            if (v.isInteger) {
                std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(v.integer));
            } else {
                // Always with an exponent, so the text cannot read back as an integer.
                std::snprintf(buffer, sizeof buffer, "%.17e", v.number);
                if (std::fabs(v.number) > 1e300) inRange = false;
            }
            out += buffer;
            break;
        }
        case JsonKind::String: out += vxm::quoteJson(v.text); break;
        case JsonKind::Array:
            out += '[';
            for (size_t i = 0; i < v.items.size(); ++i) {
                if (i > 0) out += ',';
                write(v.items[i], out, inRange);
            }
            out += ']';
            break;
        case JsonKind::Object:
            out += '{';
            for (size_t i = 0; i < v.members.size(); ++i) {
                if (i > 0) out += ',';
                out += vxm::quoteJson(v.members[i].key);
                out += ':';
                write(v.members[i].value, out, inRange);
            }
            out += '}';
            break;
    }
}

bool sameTree(const JsonValue& a, const JsonValue& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case JsonKind::Null: return true;
        case JsonKind::Bool: return a.boolValue == b.boolValue;
        case JsonKind::Number:
            if (a.isInteger != b.isInteger) return false;
            if (a.isInteger) return a.integer == b.integer;
            // The reader converts digit by digit, so the printed form comes back close, not exact.
            return std::fabs(a.number - b.number) <= 1e-9 * std::max(std::fabs(a.number), std::fabs(b.number)) + 1e-300;
        case JsonKind::String: return a.text == b.text;
        case JsonKind::Array:
            if (a.items.size() != b.items.size()) return false;
            for (size_t i = 0; i < a.items.size(); ++i) {
                if (!sameTree(a.items[i], b.items[i])) return false;
            }
            return true;
        case JsonKind::Object:
            if (a.members.size() != b.members.size()) return false;
            for (size_t i = 0; i < a.members.size(); ++i) {
                if (a.members[i].key != b.members[i].key || !sameTree(a.members[i].value, b.members[i].value)) return false;
            }
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    JsonValue value;
    if (vxm::parseJson(text, value)) {
        check(depthOf(value) <= vxm::kJsonMaxDepth, "nesting past the limit");
        checkNumbers(value);
        // The lookups must be safe on any tree.
        (void)value.find("a");
        (void)value.intMember("", 0);
        (void)value.stringMember("k");

        std::string written;
        bool inRange = true;
        write(value, written, inRange);
        if (inRange) {
            JsonValue again;
            check(vxm::parseJson(written, again), "written document does not parse");
            check(sameTree(value, again), "written document reads back differently");
        }
    }

    JsonValue quoted;
    check(vxm::parseJson(vxm::quoteJson(text), quoted), "quoted text does not parse");
    check(quoted.kind == JsonKind::String && quoted.text == text, "quoted text changed");
    return 0;
}
