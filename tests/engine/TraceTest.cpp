/*
 * Checks the text of trace lines and when they are written, to a file or to a callback. Formatting
 * is tested on its own, without an open trace; the other tests use the one shared Trace, whose
 * clock and open state carry over from test to test. Each therefore closes what it opened, and the
 * one that moves the clock sets it back to zero. Warnings and failed assertions reach the trace by
 * themselves while it is open.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace {

using engine::Trace;

// A final newline adds no empty entry and empty text gives no entries, so the size equals the
// number of records written.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

TEST(Trace, LinesStartWithTimeAndEvent) {
    struct Case {
        double time;
        const char* event;
        engine::TraceFields fields;
        const char* expected;
    };
    // The cases fix these rules: fields come out sorted by name, time is rounded to six decimals
    // (2 / 60 gives 0.033333), fields named "t" or "event" are dropped, the first of two equal
    // names wins, and a byte that is not valid UTF-8 becomes the replacement character.
    const std::vector<Case> cases = {
        {0.0, "scene", {{"name", "Home"}}, R"({"t":0.0,"event":"scene","name":"Home"})"},
        {1.5,
         "volume",
         {{"music", 1.0}, {"effects", 0.0}},
         R"({"t":1.5,"event":"volume","effects":0.0,"music":1.0})"},
        {2.0 / 60.0, "music-stop", {}, R"({"t":0.033333,"event":"music-stop"})"},
        {3.0, "x", {{"t", 99}, {"event", "other"}, {"a", 1}}, R"({"t":3.0,"event":"x","a":1})"},
        {4.0, "y", {{"a", 1}, {"a", 2}, {"b", nullptr}}, R"({"t":4.0,"event":"y","a":1,"b":null})"},
        {5.0,
         "log",
         {{"message", "bad \xff byte"}},
         "{\"t\":5.0,\"event\":\"log\",\"message\":\"bad \xef\xbf\xbd byte\"}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Trace::formatLine(c.time, c.event, c.fields), c.expected);
}

TEST(Trace, RecordsOnlyWhileOpenAndFlushesEachLine) {
    TempDir dir;
    std::string path = dir.path() + "trace.jsonl";
    Trace& trace = Trace::instance();
    trace.record("before", {});
    ASSERT_TRUE(trace.open(path));
    EXPECT_TRUE(trace.isOpen());
    // The time stays until it is set again, so the warning and the assertion below carry 0.25 as
    // well.
    trace.setTime(0.25);
    trace.record("sound", {{"file", "button_play.mp3"}, {"loop", false}, {"id", 1}});
    // Flushed per line: readable before close.
    std::vector<std::string> first = lines(readTextFile(path));
    ASSERT_EQ(first.size(), 1u);
    nlohmann::json parsed = nlohmann::json::parse(first[0]);
    EXPECT_EQ(parsed["t"], 0.25);
    EXPECT_EQ(parsed["file"], "button_play.mp3");

    engine::logWarning("TEST: a warning");
    engine::logInfo("TEST: info is not traced");
    // The failed assertion is recorded as an event of its own and the test carries on after it.
    ENGINE_ASSERT(1 == 2, "numbers disagree");
    trace.close();
    trace.record("after", {});
    EXPECT_FALSE(trace.isOpen());

    std::vector<std::string> all = lines(readTextFile(path));
    // The sound, the warning and the assertion: nothing from before the opening, after the closing
    // or at info level.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], R"({"t":0.25,"event":"log","level":"warning","message":"TEST: a warning"})");
    EXPECT_EQ(all[2], R"({"t":0.25,"event":"assert","message":"numbers disagree"})");
    // The sink test expects lines stamped 0.0 from this same object.
    trace.setTime(0.0);
}

TEST(Trace, ASinkGetsTheLinesAFileWouldAndNothingAfterClose) {
    Trace& trace = Trace::instance();
    std::vector<std::string> got;
    trace.openSink([&got](const std::string& line) { got.push_back(line); });
    EXPECT_TRUE(trace.isOpen());
    trace.record("scene", {{"name", "Home"}});
    engine::logWarning("TEST: a warning");
    engine::logInfo("TEST: info is not traced");
    // A file opened afterwards replaces the sink.
    TempDir dir;
    // From here lines go to the file alone, so `got` must stay at two entries.
    ASSERT_TRUE(trace.open(dir.path() + "trace.jsonl"));
    trace.record("after-sink", {});
    trace.close();
    trace.record("after-close", {});
    EXPECT_FALSE(trace.isOpen());

    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], R"({"t":0.0,"event":"scene","name":"Home"})");
    EXPECT_EQ(got[1], R"({"t":0.0,"event":"log","level":"warning","message":"TEST: a warning"})");
    EXPECT_EQ(lines(readTextFile(dir.path() + "trace.jsonl")).size(), 1u);
}

TEST(Trace, OpenFailsCleanlyOnABadPath) {
    TempDir dir;
    // Opening does not create missing folders; it returns false and leaves the trace closed.
    EXPECT_FALSE(Trace::instance().open(dir.path() + "no/such/folder/trace.jsonl"));
    EXPECT_FALSE(Trace::instance().isOpen());
}

}  // namespace
