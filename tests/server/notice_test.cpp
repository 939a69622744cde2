/*
 * Checks the server's notice path in three layers. parseNotice turns a file's text into a message
 * and a countdown, measured against a wall-clock time it is given. readSmallFile fetches at most
 * 4096 bytes of a regular file without blocking. NoticeWatcher polls a path on a clock advanced by
 * hand, parses only bytes that changed, and hands the result to a Server and to a log. Wall-clock
 * time is pinned to kNow so every countdown is exact, and each test that touches files works in
 * its own temporary Folder.
 */
#include "server/notice.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "server/program.h"
#include "server/small_file.h"

namespace {

// A fixed wall-clock time, so every countdown below is an exact difference: a stop at kNow + 600
// parses to 600 seconds.
constexpr int64_t kNow = 1700000000;

class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/vexmor-notice-test-XXXXXX";
        // mkdtemp replaces the XXXXXX inside the array and returns it, so the string copies a path
        // that stays valid after pattern goes.
        path_ = mkdtemp(pattern);
    }
    ~Folder() {
        // Only the three names the tests create are removed, because rmdir needs the folder empty.
        for (const char* name : {"notice", "fifo", "big"}) std::remove((path_ + "/" + name).c_str());
        rmdir(path_.c_str());
    }
    std::string file(const char* name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The temporary stream closes at the end of the statement, so the whole text is on disk before the
// next read.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(ParseNotice, FirstLineIsTheStopTimeSecondTheMessage) {
    struct Case {
        std::string text;
        bool ok;
        std::string message;
        double seconds;
    };
    const std::string in600 = std::to_string(kNow + 600);
    const Case cases[] = {
        {"", true, "", 0},
        {" \t\r\n\n  ", true, "", 0},
        {"0\nServer restarts tonight", true, "Server restarts tonight", 0},
        {in600 + "\nBack in ten minutes\nignored third line", true, "Back in ten minutes", 600},
        {in600 + "  \r\nWindows\tline   ending\r\n", true, "Windows line ending", 600},
        {std::to_string(kNow - 50) + "\nlate", true, "late", 1},  // a stop in the past is a second away
        {in600, true, "", 600},                                   // a stop announced without a text
        {"1\n\x01hi\x7f there", true, "hi there", 1},
        {"999999999999999999\nfar", true, "far", static_cast<double>(999999999999999999LL - kNow)},
        {"1000000000000000000\nnineteen digits", false, "", 0},
        {" 0\nleading space", false, "", 0},
        {"12ab\nmixed", false, "", 0},
        {"-5\nsigned", false, "", 0},
        {"\nno time at all", false, "", 0},
    };
    for (const Case& c : cases) {
        // These are sentinels that no case expects, so each case shows that both outputs are
        // written even when parsing fails; those cases expect an empty message and zero.
        std::string message = "stale";
        double seconds = -7;
        EXPECT_EQ(vxm::parseNotice(c.text, kNow, message, seconds), c.ok) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
        EXPECT_EQ(seconds, c.seconds) << c.text;
    }
    // The message is cut by the sanitiser at 120 characters.
    std::string message;
    double seconds = 0;
    ASSERT_TRUE(vxm::parseNotice("0\n" + std::string(130, 'x'), kNow, message, seconds));
    EXPECT_EQ(message, std::string(120, 'x'));
}

TEST(ReadSmallFile, RegularFilesOnlyAndAtMost4096Bytes) {
    Folder folder;
    // This puts 5004 bytes on disk; the read stops at the 4096-byte limit, so the tail never
    // shows.
    writeFile(folder.file("big"), std::string(5000, 'a') + "tail");
    const std::string big = vxm::readSmallFile(folder.file("big"));
    EXPECT_EQ(big, std::string(4096, 'a'));
    writeFile(folder.file("notice"), "0\nhello");
    EXPECT_EQ(vxm::readSmallFile(folder.file("notice")), "0\nhello");
    EXPECT_EQ(vxm::readSmallFile(folder.file("missing")), "");
    EXPECT_EQ(vxm::readSmallFile(folder.path()), "");
    EXPECT_EQ(vxm::readSmallFile(""), "");
    // A FIFO nobody writes to would block a plain read for ever; it reads as empty at once.
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(vxm::readSmallFile(folder.file("fifo")), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(NoticeWatcher, ParsesChangesOnceAndReportsABadFileOnce) {
    Folder folder;
    const std::string path = folder.file("notice");
    vxm::ServerOptions options;
    std::vector<std::string> log;  // outlives the server, which may log as it closes
    vxm::Server server(options);  // never started: notices are kept and logged, not sent
    server.setLog([&log](const std::string& line) { log.push_back(line); });
    vxm::NoticeWatcher watcher(path, [&log](const std::string& line) { log.push_back(line); });
    constexpr int64_t kSecond = 1000000000;
    int64_t t = 5 * kSecond;

    watcher.poll(server, t, kNow);  // no file yet: nothing in force, nothing to say
    EXPECT_TRUE(log.empty());

    writeFile(path, "0\nHello");
    watcher.poll(server, t + kSecond / 2, kNow);  // not yet due
    EXPECT_TRUE(log.empty());
    // A full second after the previous poll the file is read and parsed.
    t += kSecond;
    watcher.poll(server, t, kNow);
    EXPECT_EQ(log, (std::vector<std::string>{"Notice: Hello"}));
    EXPECT_EQ(server.noticeText(), "Hello");

    t += kSecond;
    watcher.poll(server, t, kNow);  // unchanged bytes are not parsed again
    EXPECT_EQ(log.size(), 1u);

    // Three polls of the same bad bytes give one log line, since unchanged bytes are not parsed
    // again.
    writeFile(path, "soon\nBroken");
    for (int i = 0; i < 3; ++i) {
        t += kSecond;
        watcher.poll(server, t, kNow);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Notice: Hello", "Ignoring " + path + ": the first line is not a unix time"}));
    EXPECT_EQ(server.noticeText(), "Hello");  // the notice in force stays

    // A stop at kNow + 90, read at kNow, gives the 90 s countdown in the log line.
    writeFile(path, std::to_string(kNow + 90) + "\nBye");
    t += kSecond;
    watcher.poll(server, t, kNow);
    EXPECT_EQ(log.back(), "Notice: Bye (shutting down in 90 s)");

    std::remove(path.c_str());
    t += kSecond;
    watcher.poll(server, t, kNow);
    EXPECT_EQ(log.back(), "Notice cleared");
    EXPECT_EQ(server.noticeText(), "");
}
