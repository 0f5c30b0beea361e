/*
 * Checks the parser that turns a text script into a list of session commands, or into an error
 * message when a line is wrong. The tests cover one script using the accepted commands, the
 * longest permitted wait, and a table of faulty scripts. Each passes in an empty command list and
 * error string and reads them after the call.
 */
#include <gtest/gtest.h>

#include "engine/platform/SessionScript.h"

using engine::SessionCommand;

TEST(SessionScript, ParsesEveryCommand) {
    const char* script =
        "# intro\n"
        "wait 1.5\n"
        "tap 320 480\n"
        "drag 10 20 30 40 0.5   # comment after\n"
        "down 1 2\nmove 3 4\nup 5 6\n"
        "key back\nbackground\nforeground\n"
        "shot out/a.png\nexpect-scene Home\n\n"
        "click 640 471\nresize 1920 1080\n";
    std::vector<SessionCommand> commands;
    std::string error;
    ASSERT_TRUE(engine::parseSessionScript(script, commands, error)) << error;
    // The 15 script lines hold one comment and one blank line, neither of which yields a command.
    // The count is asserted first because the checks below index up to 12.
    ASSERT_EQ(commands.size(), 13u);
    EXPECT_EQ(commands[0].kind, SessionCommand::Kind::Wait);
    EXPECT_DOUBLE_EQ(commands[0].seconds, 1.5);
    EXPECT_EQ(commands[1].kind, SessionCommand::Kind::Tap);
    EXPECT_FLOAT_EQ(commands[1].y1, 480);
    EXPECT_EQ(commands[2].kind, SessionCommand::Kind::Drag);
    EXPECT_FLOAT_EQ(commands[2].x2, 30);
    EXPECT_DOUBLE_EQ(commands[2].seconds, 0.5);
    EXPECT_EQ(commands[2].line, 4);
    EXPECT_EQ(commands[6].kind, SessionCommand::Kind::KeyBack);
    EXPECT_EQ(commands[9].text, "out/a.png");
    EXPECT_EQ(commands[10].kind, SessionCommand::Kind::ExpectScene);
    EXPECT_EQ(commands[10].text, "Home");
    EXPECT_EQ(commands[11].kind, SessionCommand::Kind::Click);
    EXPECT_FLOAT_EQ(commands[11].x1, 640);
    EXPECT_FLOAT_EQ(commands[11].y1, 471);
    EXPECT_EQ(commands[12].kind, SessionCommand::Kind::Resize);
    EXPECT_FLOAT_EQ(commands[12].x1, 1920);
    EXPECT_FLOAT_EQ(commands[12].y1, 1080);
}

// The limit is inclusive and applies to the duration of a drag as well as to a wait.
TEST(SessionScript, AcceptsWaitsUpToAnHour) {
    std::vector<SessionCommand> commands;
    std::string error;
    ASSERT_TRUE(engine::parseSessionScript("wait 3600\ndrag 1 2 3 4 3600\n", commands, error)) << error;
    EXPECT_EQ(commands[0].seconds, 3600.0);
    EXPECT_EQ(commands[1].seconds, 3600.0);
}

TEST(SessionScript, RejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"wait\n", "line 1"},
        {"wait 1\ntap 3\n", "line 2"},
        {"jump 1 2\n", "unknown command"},
        {"key home\n", "line 1"},
        {"tap 1 2 3\n", "line 1"},
        {"wait -1\n", "line 1"},
        {"shot\n", "line 1"},
        // Too long to play: it would silently become no wait at all once in frames.
        {"wait 1\nwait 1e10\n", "line 2: \"wait 1e10\" waits longer than 3600 seconds"},
        {"drag 1 2 3 4 7200\n", "line 1"},
        {"click 5\n", "line 1"},
        {"resize 0 720\n", "line 1"},  // a window needs room to show anything
        {"resize 1280 720 9\n", "line 1"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier script cannot satisfy a later
        // check.
        std::vector<SessionCommand> commands;
        std::string error;
        EXPECT_FALSE(engine::parseSessionScript(c.script, commands, error)) << c.script;
        // Matches a part of the message, so wording outside the expected text is free to change.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.script << " gave " << error;
    }
}
