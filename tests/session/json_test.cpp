/*
 * Pins down the JSON reader's contract through parseJson, quoteJson and JsonValue's lookups. It
 * covers which number forms parse and when a value is flagged as a 64-bit integer, the 32-level
 * nesting limit, and string escapes including surrogate pairs. It also covers white space and
 * structure rules, member order and duplicates, and how a JsonValue moves. Most tests run a table
 * of inputs under SCOPED_TRACE, so a failure names the text that caused it.
 */
#include "session/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

using vxm::JsonKind;
using vxm::JsonValue;
using vxm::parseJson;
using vxm::quoteJson;

namespace {

// Wraps `inner` in `depth` brackets on each side; nestedArrays(3, "1") gives [[[1]]].
std::string nestedArrays(int depth, const std::string& inner) {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// nestedObjects(2, "null") gives {"k":{"k":null}}, one single-member object per level.
std::string nestedObjects(int depth, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"k\":";
    text += inner;
    text += std::string(static_cast<size_t>(depth), '}');
    return text;
}

// `integer` is compared only when `isInteger` is set; `number` and its sign are compared in every
// case.
struct NumberCase {
    const char* text;
    bool isInteger;
    int64_t integer;
    double number;
};

}  // namespace

// Integers that fit int64 keep the integer flag. One past either end, 9223372036854775808 or
// -9223372036854775809, still parses, but only as a double.
TEST(JsonNumbers, ValidFormsAndTheirIntegerFlag) {
    const NumberCase cases[] = {
        {"0", true, 0, 0.0},
        {"-0", true, 0, -0.0},
        {"123", true, 123, 123.0},
        {"-42", true, -42, -42.0},
        {"9223372036854775807", true, INT64_MAX, 9223372036854775807.0},
        {"9223372036854775808", false, 0, 9223372036854775808.0},
        {"-9223372036854775808", true, INT64_MIN, -9223372036854775808.0},
        {"-9223372036854775809", false, 0, -9223372036854775809.0},
        {"18446744073709551615", false, 0, 18446744073709551615.0},  // fits u64, too big for i64
        {"18446744073709551616", false, 0, 18446744073709551616.0},  // 2^64: overflows
        {"1.0", false, 0, 1.0},
        {"1e2", false, 0, 100.0},
        {"1E+2", false, 0, 100.0},
        {"25e-2", false, 0, 0.25},
        {"-2.5", false, 0, -2.5},
        {"0.5", false, 0, 0.5},
        {"1e-999", false, 0, 0.0},
        {"1e-99999999999999999999", false, 0, 0.0},  // exponent digits held at 1000
        // A zero mantissa stays zero however large the exponent (no 0 x inf).
        {"0e999", false, 0, 0.0},
        {"0.000e+99999", false, 0, 0.0},
        {"-0E1000", false, 0, -0.0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        JsonValue v;
        ASSERT_TRUE(parseJson(c.text, v));
        EXPECT_EQ(v.kind, JsonKind::Number);
        EXPECT_EQ(v.isInteger != 0, c.isInteger);
        if (c.isInteger) {
            EXPECT_EQ(v.integer, c.integer);
        }
        EXPECT_DOUBLE_EQ(v.number, c.number);
        // EXPECT_DOUBLE_EQ treats 0.0 and -0.0 as equal, so the sign bit is checked separately to
        // keep "-0" negative.
        EXPECT_EQ(std::signbit(v.number), std::signbit(c.number));
    }
}

TEST(JsonNumbers, MalformedOrOutOfRangeFail) {
    // A 401-digit number, far above the largest double, which is about 1.8e308.
    const std::string huge = "1" + std::string(400, '0');  // beyond the double range as digits
    // Leading zeros, a bare or trailing decimal point, a plus sign, hex, missing exponent digits
    // and words such as NaN are all refused. So are values like 1e999 that overflow a double.
    const char* cases[] = {"01", "-01", "00", "1.", ".5", "+1", "1e", "1e+", "1E-", "-", "-a", "--1",
                           "1.e5", "0x10", "1e999", "-1e999", "1.5e400", "Infinity", "NaN"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        JsonValue v;
        EXPECT_FALSE(parseJson(text, v));
    }
    JsonValue v;
    EXPECT_FALSE(parseJson(huge, v));
    // An infinite mantissa scaled down would be inf x 0: refused rather than turned into NaN.
    EXPECT_FALSE(parseJson(huge + "e-999", v));
    // A long mantissa that stays in range is fine, and so is one scaled back into range.
    ASSERT_TRUE(parseJson("1" + std::string(300, '0') + "e-300", v));
    // 1 followed by 300 zeros is 1e300, and e-300 scales it back to 1.
    EXPECT_NEAR(v.number, 1.0, 1e-9);
}

// Depth counts enclosing containers with the top level at 0. In nestedObjects(16, nestedArrays(16,
// ...)) the string is enclosed by 32 containers and parses; a seventeenth array makes 33 and
// fails.
TEST(JsonNesting, LimitIsThirtyTwoEnclosingContainers) {
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {nestedArrays(33, ""), true},   // innermost empty array sits at depth 32
        {nestedArrays(34, ""), false},
        {nestedArrays(32, "1"), true},  // the number sits at depth 32
        {nestedArrays(33, "1"), false},
        {nestedObjects(32, "null"), true},
        {nestedObjects(33, "null"), false},
        {nestedObjects(16, nestedArrays(16, "\"s\"")), true},
        {nestedObjects(16, nestedArrays(17, "\"s\"")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonValue v;
        EXPECT_EQ(parseJson(c.text, v), c.ok);
    }
    // Far past the limit the reader stops early instead of running out of stack.
    JsonValue v;
    // A million unclosed brackets must fail at the limit instead of recursing a million levels
    // deep.
    EXPECT_FALSE(parseJson(std::string(1000000, '['), v));
    EXPECT_FALSE(parseJson(nestedObjects(100000, "1"), v));
}

TEST(JsonStrings, EscapesAndSurrogatePairs) {
    struct Case {
        const char* json;
        std::string bytes;
    };
    const Case cases[] = {
        {R"("plain")", "plain"},
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\u07ff\u0800\uffff")", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {R"("\udbff\udfff")", "\xF4\x8F\xBF\xBF"},
        {R"("a\u0000b")", std::string("a\0b", 3)},
        {"\"caf\xC3\xA9 \x7F \xFF\"", "caf\xC3\xA9 \x7F \xFF"},  // bytes from 127 up pass unchecked
        {R"("")", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        JsonValue v;
        ASSERT_TRUE(parseJson(c.json, v));
        EXPECT_EQ(v.kind, JsonKind::String);
        EXPECT_EQ(v.text, c.bytes);
    }
}

TEST(JsonStrings, BadEscapesControlsAndTruncationFail) {
    const char* cases[] = {
        R"("\ud83d")",         R"("\ud83d\u0041")", R"("\ud83dx")",  R"("\ud83d\")", R"("\ud83d\ud83d")",
        R"("\ude00")",         R"("\u12")",         R"("\u12G4")",   R"("\x41")",    R"("\U0041")",
        R"("\)",               "\"raw\ttab\"",      "\"raw\x01\"",   "\"no end",     "\"",
        R"("\ud83d\ude0")",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        JsonValue v;
        EXPECT_FALSE(parseJson(text, v));
    }
    JsonValue v;
    // The escaped tab is accepted where the raw tab above is not.
    ASSERT_TRUE(parseJson(R"("a\tb")", v));
    EXPECT_EQ(v.text, "a\tb");
}

// Trailing or leading commas, missing separators or colons, unquoted or non-string keys, content
// after the value, and misspelled or truncated literals all fail. The last case places a real zero
// byte after the 1, through the two-character std::string.
TEST(JsonDocuments, StructureLiteralsAndWhiteSpace) {
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {" \t\r\n{ \"a\" : [ 1 , true , false , null ] , \"b\" : { } } \n", true},
        {"[]", true},
        {"{}", true},
        {"true", true},
        {"null ", true},
        {"", false},
        {"   ", false},
        {"[1,]", false},
        {"{\"a\":1,}", false},
        {"[,1]", false},
        {"[1 2]", false},
        {"[1", false},
        {"{\"a\":1", false},
        {"{\"a\" 1}", false},
        {"{\"a\":}", false},
        {"{a:1}", false},
        {"{1:2}", false},
        {"1 2", false},
        {"{}x", false},
        {"truex", false},
        {"tru", false},
        {"nul", false},
        {"nulL", false},
        {"[true false]", false},
        {"\v1", false},  // only space, tab, line feed and carriage return are white space
        {"1\f", false},
        {std::string("1\0", 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonValue v;
        EXPECT_EQ(parseJson(c.text, v), c.ok);
    }
}

// Members keep their written order and duplicate keys stay as separate members, including the
// empty key.
TEST(JsonDocuments, TreeKeepsOrderAndDuplicates) {
    JsonValue v;
    ASSERT_TRUE(parseJson(R"({"b":[3,"x",{"c":null}],"a":true,"b":false,"":-1.5})", v));
    ASSERT_EQ(v.kind, JsonKind::Object);
    ASSERT_EQ(v.members.size(), 4u);
    EXPECT_EQ(v.members[0].key, "b");
    EXPECT_EQ(v.members[1].key, "a");
    EXPECT_EQ(v.members[2].key, "b");
    EXPECT_EQ(v.members[3].key, "");
    const JsonValue& list = v.members[0].value;
    ASSERT_EQ(list.kind, JsonKind::Array);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].integer, 3);
    EXPECT_EQ(list.items[1].text, "x");
    EXPECT_EQ(list.items[2].members[0].value.kind, JsonKind::Null);
    EXPECT_EQ(v.members[1].value.boolValue, 1);
    EXPECT_EQ(v.members[2].value.boolValue, 0);
    EXPECT_EQ(v.find("b"), &v.members[0].value);  // the first of the duplicates
    EXPECT_EQ(v.find("")->number, -1.5);

    // A second parse starts from a fresh value.
    ASSERT_TRUE(parseJson("7", v));
    EXPECT_EQ(v.kind, JsonKind::Number);
    EXPECT_TRUE(v.members.empty());
    EXPECT_EQ(v.integer, 7);
}

// intMember returns a value only when the first member with that key is flagged as an integer.
// That rules out 1.0, a number beyond int64, strings and booleans. stringMember likewise returns
// "" unless that first member is a string.
TEST(JsonLookups, AbsentMistypedAndDuplicateMembers) {
    JsonValue v;
    ASSERT_TRUE(parseJson(R"({"a":1,"a":2,"s":"x","s":"y","f":1.0,"big":9223372036854775808,)"
                          R"("n":-5,"str":"5","t":true,"o":{"a":3}})",
                          v));
    EXPECT_EQ(v.intMember("a", 99), 1);
    EXPECT_EQ(v.intMember("n", 99), -5);
    EXPECT_EQ(v.intMember("f", 99), 99);    // not written as an integer
    EXPECT_EQ(v.intMember("big", 99), 99);  // does not fit
    EXPECT_EQ(v.intMember("str", 99), 99);
    EXPECT_EQ(v.intMember("t", 99), 99);
    EXPECT_EQ(v.intMember("missing", 99), 99);
    EXPECT_EQ(v.stringMember("s"), "x");
    EXPECT_EQ(v.stringMember("a"), "");
    EXPECT_EQ(v.stringMember("missing"), "");
    EXPECT_EQ(v.find("missing"), nullptr);
    EXPECT_EQ(v.find("o")->intMember("a", 0), 3);

    // The first member decides, even when a later duplicate would have fitted.
    ASSERT_TRUE(parseJson(R"({"a":"x","a":2,"b":3,"b":"y"})", v));
    EXPECT_EQ(v.intMember("a", -7), -7);
    EXPECT_EQ(v.stringMember("b"), "");

    // Lookups on anything but an object give their absent answer.
    const char* nonObjects[] = {R"([{"a":1}])", R"("a")", "1", "null", "true"};
    for (const char* text : nonObjects) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(parseJson(text, v));
        EXPECT_EQ(v.find("a"), nullptr);
        EXPECT_EQ(v.intMember("a", 5), 5);
        EXPECT_EQ(v.stringMember("a"), "");
    }
    // A default-constructed value finds nothing, not even the empty key.
    const JsonValue empty;
    EXPECT_EQ(empty.find(""), nullptr);
}

// A move carries the kind, the children and the numbers. The test also requires the source's text
// to be empty afterwards.
TEST(JsonValueMove, MovesChildrenAndEmptiesSourceText) {
    JsonValue v;
    ASSERT_TRUE(parseJson(R"({"k":[1,2]})", v));
    // 63 characters, long enough that the string's storage is allocated on the heap.
    v.text = "a text long enough to live on the heap, not in the small buffer";
    v.number = 4.5;
    v.isInteger = 1;
    v.integer = 9;
    JsonValue moved(std::move(v));
    EXPECT_EQ(moved.kind, JsonKind::Object);
    EXPECT_EQ(moved.members.size(), 1u);
    EXPECT_EQ(moved.text.size(), 63u);
    EXPECT_EQ(moved.number, 4.5);
    EXPECT_EQ(moved.integer, 9);
    EXPECT_TRUE(v.text.empty());

    JsonValue target;
    // A short text must also be emptied in the source, this time through move assignment.
    v.text = "short";
    target = std::move(v);
    EXPECT_EQ(target.text, "short");
    EXPECT_TRUE(v.text.empty());
}

TEST(QuoteJson, EscapesOnlyQuotesBackslashesAndControls) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"say \"hi\"\\\n\x01", "\"say \\\"hi\\\"\\\\\\u000a\\u0001\""},
        {std::string("\0\x1f\t", 3), "\"\\u0000\\u001f\\u0009\""},
        {"a/b \x7F caf\xC3\xA9 \xFF", "\"a/b \x7F caf\xC3\xA9 \xFF\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quoteJson(c.text), c.quoted);
    }
}

// All 256 byte values, including zero and sequences that are not valid UTF-8, must come back
// unchanged.
TEST(QuoteJson, EveryByteReadsBackUnchanged) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    JsonValue v;
    ASSERT_TRUE(parseJson(quoteJson(all), v));
    EXPECT_EQ(v.text, all);
    // Inside a document assembled as text, as the callers do.
    ASSERT_TRUE(parseJson("{\"name\":" + quoteJson(all) + "}", v));
    EXPECT_EQ(v.stringMember("name"), all);
}
