/*
 * Checks the client's command-line parser and its help text. parseCommandLine turns an argument
 * list into a CommandLine whose kind says whether to run, show help, export audio or refuse, with
 * the options, window size and fullscreen wish filled in. readSeed, readCountAtLeastOne and
 * resolveFullscreen are tested on their own with worked inputs. When VEXMOR_PROGRAM is defined,
 * the built program is also run through a shell to check which stream each early ending writes to
 * and which exit code it gives.
 */
#include "client/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Takes the list by value so each test can pass a braced list of strings straight in.
CommandLine parse(std::vector<std::string> args) { return parseCommandLine(args); }

TEST(CommandLine, FlagsAndValuesLandInTheirFields) {
    // One run with nearly every flag and value-taking option at once; the checks below pin where
    // each lands, for instance healer as role 2 and the size split at the x into width 1024 and
    // height 600.
    const CommandLine line =
        parse({"--play", "--online", "--name", "--odd name", "--class", "healer", "--seed", "42", "--level", "3",
               "--secret-boss", "--mute", "--api", "http://127.0.0.1:8080/", "--token", "t0k", "--connect", "host:1",
               "--demo", "--god", "--warp", "boss", "--fast", "8", "--frames", "600", "--screenshot", "out.png",
               "--show", "scores", "--size", "1024x600"});
    ASSERT_EQ(line.kind, LaunchKind::Run);
    const Options& o = line.options;
    EXPECT_TRUE(o.play);
    EXPECT_TRUE(o.online);
    EXPECT_EQ(o.name, "--odd name");  // a value is taken whatever it looks like
    EXPECT_EQ(o.role, 2);
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.level, 3);
    EXPECT_TRUE(o.secretBoss);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.api, "http://127.0.0.1:8080/");
    EXPECT_EQ(o.token, "t0k");
    EXPECT_TRUE(o.hasConnect);
    EXPECT_EQ(o.connect, "host:1");
    EXPECT_TRUE(o.demo);
    EXPECT_TRUE(o.god);
    EXPECT_EQ(o.warp, "boss");
    EXPECT_EQ(o.fast, 8);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.show, "scores");
    EXPECT_EQ(line.width, 1024);
    EXPECT_EQ(line.height, 600);
}

TEST(CommandLine, DefaultsWithoutArguments) {
    const CommandLine line = parse({});
    EXPECT_EQ(line.kind, LaunchKind::Run);
    EXPECT_EQ(line.width, 1280);
    EXPECT_EQ(line.height, 720);
    // -1 means neither --fullscreen nor --windowed was given; resolveFullscreen then follows its
    // second argument, as FullscreenResolution shows.
    EXPECT_EQ(line.fullscreenWanted, -1);
    EXPECT_EQ(line.options.level, 1);
    EXPECT_EQ(line.options.fast, 1);
    EXPECT_EQ(line.options.frames, 0);
    EXPECT_EQ(line.options.role, -1);
    EXPECT_FALSE(line.options.hasSeed);
}

// A repeated option replaces the earlier value instead of being refused: tank then dps leaves role
// 0, seed 1 then 2 leaves 2, and --fullscreen then --windowed leaves fullscreenWanted at 0.
TEST(CommandLine, LaterOptionsOverwriteEarlierOnes) {
    const CommandLine line = parse({"--class", "tank", "--class", "dps", "--seed", "1", "--seed", "2", "--fullscreen",
                                    "--windowed"});
    EXPECT_EQ(line.options.role, 0);
    EXPECT_EQ(line.options.seed, 2u);
    EXPECT_EQ(line.fullscreenWanted, 0);
}

// One argument list that must be refused, the exact error text expected, and whether the help text
// is to follow that error.
struct RefusalCase {
    std::vector<std::string> args;
    std::string errorText;
    bool helpAfter;
};

TEST(CommandLine, RefusalsCarryTheirTextAndEndTheParse) {
    // A value-taking option at the end of the list has no value; --class is case-sensitive and
    // refuses an empty word; --size fails when either side is under its bound even if the other is
    // large, and also without the lower-case x or on an overflowing number; unknown options match
    // exactly (one dash, capitals) and are the only refusals followed by help, even when --help
    // comes after them.
    const std::vector<RefusalCase> cases = {
        {{"--name"}, "Missing value for --name\n", false},
        {{"--play", "--seed"}, "Missing value for --seed\n", false},
        {{"--dump-audio"}, "Missing value for --dump-audio\n", false},
        {{"--class", "Tank"}, "--class expects dps, tank or healer\n", false},
        {{"--class", ""}, "--class expects dps, tank or healer\n", false},
        {{"--size", "639x400"}, "--size expects WIDTHxHEIGHT, at least 640x360\n", false},
        {{"--size", "800x359"}, "--size expects WIDTHxHEIGHT, at least 640x360\n", false},
        {{"--size", "640x359"}, "--size expects WIDTHxHEIGHT, at least 640x360\n", false},
        {{"--size", "639x360"}, "--size expects WIDTHxHEIGHT, at least 640x360\n", false},
        {{"--size", "800"}, "--size expects WIDTHxHEIGHT, at least 640x360\n", false},
        {{"--size", "x"}, "--size expects WIDTHxHEIGHT, at least 640x360\n", false},
        {{"--size", "800X600"}, "--size expects WIDTHxHEIGHT, at least 640x360\n", false},
        {{"--size", "99999999999x600"}, "--size expects WIDTHxHEIGHT, at least 640x360\n", false},
        {{"--bogus"}, "Unknown option: --bogus\n\n", true},
        {{"-play"}, "Unknown option: -play\n\n", true},
        {{"--PLAY"}, "Unknown option: --PLAY\n\n", true},
        {{"--bogus", "--help"}, "Unknown option: --bogus\n\n", true},
    };
    for (const RefusalCase& c : cases) {
        // Labels each failing case with its first argument.
        SCOPED_TRACE(c.args.front());
        const CommandLine line = parse(c.args);
        EXPECT_EQ(line.kind, LaunchKind::Refuse);
        EXPECT_EQ(line.errorText, c.errorText);
        EXPECT_EQ(line.helpAfterError, c.helpAfter);
    }
}

// Parsing stops at --help, -h or the folder of --dump-audio, so a --bogus after them is never
// looked at.
TEST(CommandLine, HelpAndAudioExportEndTheParseWhereTheyStand) {
    EXPECT_EQ(parse({"--help", "--bogus"}).kind, LaunchKind::Help);
    EXPECT_EQ(parse({"-h"}).kind, LaunchKind::Help);
    const CommandLine dump = parse({"--dump-audio", "/tmp/wavs", "--bogus"});
    EXPECT_EQ(dump.kind, LaunchKind::DumpAudio);
    EXPECT_EQ(dump.dumpFolder, "/tmp/wavs");
    // A value that looks like an option is still the value.
    EXPECT_EQ(parse({"--dump-audio", "--help"}).dumpFolder, "--help");
}

TEST(CommandLine, SizeBelowTheWindowMinimumIsAcceptedAsTyped) {
    struct Case {
        const char* value;
        int32_t width;
        int32_t height;
    };
    // 640x360, the least the refusal names, is accepted, as is one point more either way.
    for (const Case c : {Case{"700x400", 700, 400}, Case{"640x360", 640, 360}, Case{"641x360", 641, 360},
                         Case{"640x361", 640, 361}, Case{" 900x 500trailing", 900, 500}}) {
        // The last case shows how a size is read: spaces before each number are skipped and text
        // after the height is ignored, so " 900x 500trailing" gives 900 by 500.
        SCOPED_TRACE(c.value);
        const CommandLine line = parse({"--size", c.value});
        EXPECT_EQ(line.kind, LaunchKind::Run);
        EXPECT_EQ(line.width, c.width);
        EXPECT_EQ(line.height, c.height);
    }
}

// Only an optional sign and the leading digits count, after leading spaces: "  12abc" reads 12,
// while "word", "" and "- 3" read 0; "-1" comes out as 4294967295, and an overlong positive number
// stops at that same largest value.
TEST(CommandLine, NumberReaders) {
    struct SeedCase {
        const char* text;
        uint32_t seed;
    };
    for (const SeedCase& c : std::vector<SeedCase>{{"7", 7u},
                                                   {"  12abc", 12u},
                                                   {"-1", 4294967295u},
                                                   {"+5", 5u},
                                                   {"word", 0u},
                                                   {"", 0u},
                                                   {"4294967295", 4294967295u},
                                                   {"99999999999999999999", 4294967295u},
                                                   {"-99999999999", 1u},
                                                   {"- 3", 0u}}) {
        EXPECT_EQ(readSeed(c.text), c.seed) << c.text;
    }
    // Any count below 1, or with no number at all, becomes 1; leading zeros and trailing text are
    // ignored, and anything above 2147483647 is held at 2147483647.
    struct CountCase {
        const char* text;
        int32_t value;
    };
    for (const CountCase& c : std::vector<CountCase>{{"0", 1},
                                                     {"-5", 1},
                                                     {"word", 1},
                                                     {"3", 3},
                                                     {"07", 7},
                                                     {"8x", 8},
                                                     {"2147483647", 2147483647},
                                                     {"2147483648", 2147483647},
                                                     {"99999999999999999999999", 2147483647}}) {
        EXPECT_EQ(readCountAtLeastOne(c.text), c.value) << c.text;
    }
    // These three options go through the count reader, so an explicit --frames 0 gives 1, unlike
    // the 0 that stays when --frames is absent.
    EXPECT_EQ(parse({"--level", "0"}).options.level, 1);
    EXPECT_EQ(parse({"--fast", "0"}).options.fast, 1);
    EXPECT_EQ(parse({"--frames", "0"}).options.frames, 1);
}

TEST(CommandLine, FullscreenResolution) {
    // With no wish on the line the second argument decides; an explicit --fullscreen or
    // --windowed, the later one winning, overrides it either way.
    EXPECT_TRUE(resolveFullscreen(parse({}), true));
    EXPECT_FALSE(resolveFullscreen(parse({}), false));
    EXPECT_TRUE(resolveFullscreen(parse({"--windowed", "--fullscreen"}), false));
    EXPECT_FALSE(resolveFullscreen(parse({"--fullscreen", "--windowed"}), true));
    // A counted run is always windowed.
    EXPECT_FALSE(resolveFullscreen(parse({"--frames", "5", "--fullscreen"}), true));
}

TEST(HelpText, LayoutOfItsLines) {
    const std::string text = helpText("https://example.test");
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_GE(lines.size(), 20u);
    EXPECT_EQ(lines[0], "vex-mor 0.4.0");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Usage: vexmor [options]");
    EXPECT_EQ(lines[3], "  --play               skip the menu and start a single player game");
    EXPECT_EQ(lines[13], "  --help               show this text");
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[15], "Development:");
    EXPECT_EQ(lines[16], "  --api URL            the website to sign in with (default https://example.test), which names the");
    EXPECT_EQ(lines[17], std::string(23, ' ') + "game server; a development one: web/DEVBOOK.md");
    EXPECT_EQ(lines.back(), "  --dump-audio DIR     write all synthesised sounds and music to DIR as WAV files");
    // The text itself ends without a newline, while the help the program prints does end with one,
    // as EarlyEndsUseTheirStreamsAndExitCodes checks.
    EXPECT_NE(text.back(), '\n');
    // Every option line puts its description at column 23, continuations too.
    for (size_t i = 3; i < lines.size(); ++i) {
        // Blank lines and the section heading are the only lines without the two-column layout.
        if (lines[i].empty() || lines[i] == "Development:") continue;
        ASSERT_GT(lines[i].size(), 23u) << lines[i];
        EXPECT_NE(lines[i][23], ' ') << lines[i];
        EXPECT_EQ(lines[i][22], ' ') << lines[i];
    }
}

#ifdef VEXMOR_PROGRAM
// The program itself: what reaches which stream, and the exit code, before any window opens.
struct ProgramRun {
    // Stays -1 when the pipe cannot be opened or the program does not end by a normal exit.
    int code = -1;
    std::string out;
    std::string err;
};

// Standard output is read through the pipe, and standard error goes to a file that is read only
// after pclose, once the program has ended and written all of it.
ProgramRun runProgram(const std::string& args) {
    const std::string errPath = testing::TempDir() + "vexmor_options_stderr.txt";
    // The settings folder points at a temporary one: the tester's own settings are never read.
    const std::string command = "APPDATA=" + testing::TempDir() + " " + std::string(VEXMOR_PROGRAM) + " " + args +
                                " 2>" + errPath;
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    // A program killed by a signal has no exit status, so it is recorded as -1.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* f = fopen(errPath.c_str(), "rb")) {
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) run.err.append(buffer, n);
        fclose(f);
    }
    return run;
}

// Help exits with 0 on standard output alone, while refusals exit with 2 and write their message
// to standard error.
TEST(ClientProgram, EarlyEndsUseTheirStreamsAndExitCodes) {
    const ProgramRun help = runProgram("--help --bogus");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("vex-mor 0.4.0\n\nUsage: vexmor [options]\n", 0), 0u);
    EXPECT_EQ(help.out.back(), '\n');
    EXPECT_EQ(help.err, "");

    const ProgramRun unknown = runProgram("--bogus --help");
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, "Unknown option: --bogus\n\n");
    // An unknown option asks for help after its error, so standard output carries the same help
    // text as a plain --help.
    EXPECT_EQ(unknown.out, help.out);

    const ProgramRun missing = runProgram("--play --name");
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err, "Missing value for --name\n");
    // A missing value does not ask for help, so standard output stays empty.
    EXPECT_EQ(missing.out, "");

    const ProgramRun size = runProgram("--size 800");
    EXPECT_EQ(size.code, 2);
    EXPECT_EQ(size.err, "--size expects WIDTHxHEIGHT, at least 640x360\n");

    const ProgramRun role = runProgram("--class Tank");
    EXPECT_EQ(role.code, 2);
    EXPECT_EQ(role.err, "--class expects dps, tank or healer\n");
}

// The parse ends at the folder, so --bogus is never read; failing to write the files gives exit
// code 1, with the message on standard output.
TEST(ClientProgram, AudioExportIntoAMissingFolderFails) {
    const ProgramRun run = runProgram("--dump-audio /nonexistent/vexmor-audio --bogus");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "Could not write audio files (does the directory exist?)\n");
}
#endif

}  // namespace
