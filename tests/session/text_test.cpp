/*
 * Tests the parsing of typed server addresses and the two text sanitisers that the session applies
 * to names and to server texts, each driven by a table of inputs and expected outputs. An address
 * is a host with an optional port of one to five digits from 1 to 65535, and 27960 is the default.
 * Both sanitisers keep only printable ASCII; names are cut to 16 bytes and fall back to "Player",
 * while texts collapse white space and are cut to 120 bytes.
 */
#include "session/net_address.h"
#include "session/text.h"

#include <gtest/gtest.h>

#include <string>

using vxm::parseAddress;
using vxm::sanitizePlayerName;
using vxm::sanitizeText;

TEST(ParseAddress, HostAndOptionalPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    };
    const Case cases[] = {
        {"play.example.org", true, "play.example.org", 27960},
        {"10.0.0.7:5000", true, "10.0.0.7", 5000},
        {"h:1", true, "h", 1},
        {"h:65535", true, "h", 65535},
        {"h:080", true, "h", 80},  // leading zeros are only digits
        {"h:00001", true, "h", 1},
        {"h :80", true, "h ", 80},  // nothing is trimmed
        {"", false, "", 27960},
        {"h:", false, "h", 27960},
        {":27960", false, "", 27960},
        {"h:0", false, "h", 27960},
        {"h:00000", false, "h", 27960},
        {"h:65536", false, "h", 27960},
        {"h:123456", false, "h", 27960},
        {"h:000080", false, "h", 27960},  // six characters
        {"h:8a", false, "h", 27960},
        {"h: 80", false, "h", 27960},
        {"h:-1", false, "h", 27960},
        {"h:80:81", false, "h", 27960},
        {"::1", false, "", 27960},  // bare IPv6 is not a host:port text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string host = "old";
        uint16_t port = 1234;
        // Both outputs are written even when parsing fails. The host gets the text before the
        // colon, and the port goes back to 27960 rather than keeping the old 1234.
        EXPECT_EQ(parseAddress(c.text, host, port), c.ok);
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

TEST(SanitizePlayerName, PrintableAsciiSixteenBytesTrimmed) {
    struct Case {
        std::string text;
        std::string name;
    };
    const Case cases[] = {
        {"Alice", "Alice"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
        {"  ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMN"},  // the spaces used two of the sixteen places
        {"  Ann  ", "Ann"},
        {"A\tB\nC\x7F" "D", "ABCD"},  // controls and DEL are dropped, not counted
        {"Zo\xC3\xAB", "Zo"},         // no byte from 128 up survives
        {"\x01\x02\x1b[31m", "[31m"},
        {"\x01\x02\x03", "Player"},
        {"", "Player"},
        {"    ", "Player"},
        {"\xE2\x98\x83\xE2\x98\x83", "Player"},
        {"~ !x! ~", "~ !x! ~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The name is cut to 16 bytes before it is trimmed, which is why leading spaces shorten
        // the result. A name left empty becomes "Player".
        EXPECT_EQ(sanitizePlayerName(c.text), c.name);
    }
}

TEST(SanitizeText, CollapsesWhiteSpaceDropsTheRestAndCuts) {
    struct Case {
        std::string text;
        std::string clean;
    };
    const Case cases[] = {
        {"one\ttwo\n\nthree", "one two three"},
        {" \r\n lead and trail \t", "lead and trail"},
        {"a \x01 b", "a b"},  // a dropped byte does not split a run of white space
        {"a\x01" "b", "ab"},
        {"caf\xC3\xA9 au lait\x7F", "caf au lait"},
        {"\x1b[2J\x1b[H", "[2J[H"},
        {"\t\n\r ", ""},
        {"", ""},
        {std::string(200, 'x'), std::string(120, 'x')},
        {std::string(119, 'x') + " yz", std::string(119, 'x')},  // the cut leaves a space, removed
        {std::string(118, 'x') + "   yz", std::string(118, 'x') + " y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A run of white space becomes one space before the 120-byte cut is applied. A space that
        // ends up last after the cut is removed, as in the 119-byte case.
        EXPECT_EQ(sanitizeText(c.text), c.clean);
    }
}

TEST(Sanitizers, NoByteOutsidePrintableAsciiSurvives) {
    std::string all;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    }
    // The 512 bytes hold every byte value twice. The tail from 128 on still contains the printable
    // bytes of the second round, so none of the three results may be empty or begin or end with a
    // space.
    for (const std::string& out : {sanitizeText(all), sanitizePlayerName(all), sanitizePlayerName(all.substr(128))}) {
        SCOPED_TRACE(out);
        for (char c : out) {
            EXPECT_GE(static_cast<unsigned char>(c), 32);
            EXPECT_LE(static_cast<unsigned char>(c), 126);
        }
        EXPECT_FALSE(out.empty());
        EXPECT_NE(out.front(), ' ');
        EXPECT_NE(out.back(), ' ');
    }
}
