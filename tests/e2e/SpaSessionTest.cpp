// A whole spa visit through the real binary: every tool of every page dragged over the
// princess's face, with a screenshot before the tool, one while it is held and one
// after. The princess blinks on a 5 s loop, so shots compared with each other are taken
// exactly 300 frames apart: the same pose, and any difference is the tool's doing.
//
// LUMORA_E2E_OUT=<folder> keeps the screenshots there for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "LumoraProcess.h"
#include "engine/renderer/Image.h"

namespace {

// wait() reckons 60 frames to the second, so this is 5 s.
constexpr int kLoop = 300;  // frames of the idle movement

struct Tool {
    int page;  // 0-based
    int cell;  // 0-based, of five
    const char* name;
    const char* pickSound;
    // Eyes and Nose also get a peeling step after the release, with a fourth screenshot.
    enum class Path { Face, Eyes, Nose, Park } path;
    bool changesFace;  // what it leaves is visible after the release
};

// Rows stand in the order the tools are used. Pages must ascend without a gap, because the test
// taps once whenever `page` differs from the row before, and the sounds in the trace are matched
// by row index.
const std::vector<Tool> kTools = {
    {0, 0, "cotton", "spa_pick_soft.mp3", Tool::Path::Face, true},
    {0, 1, "spray", "spa_pick_bottle.mp3", Tool::Path::Park, true},
    {0, 2, "dryer", "spa_pick_click.mp3", Tool::Path::Park, true},
    {0, 3, "foam", "spa_pick_bottle.mp3", Tool::Path::Face, true},
    {0, 4, "sponge", "spa_pick_soft.mp3", Tool::Path::Face, true},
    {1, 0, "ointment", "spa_pick_bottle.mp3", Tool::Path::Face, true},
    {1, 1, "maskbrush", "spa_pick_soft.mp3", Tool::Path::Face, true},
    {1, 2, "towel", "spa_pick_soft.mp3", Tool::Path::Face, true},
    {1, 3, "cucumber", "spa_pick_crisp.mp3", Tool::Path::Eyes, true},
    {1, 4, "nosestrip", "spa_pick_paper.mp3", Tool::Path::Nose, true},
    {2, 0, "steamer", "spa_pick_click.mp3", Tool::Path::Face, true},
    {2, 1, "cream", "spa_pick_jar.mp3", Tool::Path::Face, true},
    {2, 2, "roller", "spa_pick_crisp.mp3", Tool::Path::Face, true},
    {2, 3, "serum", "spa_pick_bottle.mp3", Tool::Path::Face, true},
    {2, 4, "poreserum", "spa_pick_bottle.mp3", Tool::Path::Face, true},
};

// Script lines with a count of the frames they take.
class Script {
public:
    // `frames` is the caller's own count; nothing checks it against the text. A wrong count
    // between two compared shots would put them at different points of the idle loop.
    void line(const std::string& text, int frames) {
        _text += text + "\n";
        _frames += frames;
    }
    void point(const char* command, float x, float y) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %.1f %.1f", command, x, y);
        line(text, 1);
    }
    void wait(int frames) {
        // A target already passed gives a count of zero or less and writes nothing, so padTo()
        // can't go back and doesn't complain.
        if (frames <= 0) return;
        char text[32];
        // Six decimals keep the time close to a whole number of frames: 298 frames become "wait
        // 4.966667".
        std::snprintf(text, sizeof text, "wait %.6f", frames / 60.0);
        line(text, frames);
    }
    void padTo(int frame) { wait(frame - _frames); }
    void shot(const std::string& name) { line("shot " + name, 0); }
    int frames() const { return _frames; }
    const std::string& text() const { return _text; }

private:
    std::string _text;
    int _frames = 0;
};

// Presses the tool's icon and pulls it up out of its page (the fourth move picks it up).
void pickUp(Script& s, int cell) {
    // Five cells of 128 share the 640 width, so cell 2 has its centre at 320. The moves reach y
    // 112, 124, 136 and 148, and 148 is where the walks in the test begin. The whole gesture takes
    // 5 frames.
    float x = 64.f + 128.f * static_cast<float>(cell);
    s.point("down", x, 100.f);
    for (int i = 1; i <= 4; ++i) s.point("move", x, 100.f + 12.f * static_cast<float>(i));
}

// Back and forth over the whole face, brow to chin, in steps a finger makes in a frame.
void scrubFace(Script& s) {
    // Thirteen rows (800 down to 260 by 45) of 18 points make 234 moves. Rows alternate between x
    // 150 to 558 and back; the thirteenth runs to the right, so the finger ends at 558, 260, the
    // point the test releases at.
    bool right = true;
    for (float y = 800.f; y >= 260.f; y -= 45.f) {
        for (float i = 0.f; i <= 17.f; i += 1.f) {
            float x = right ? 150.f + 24.f * i : 558.f - 24.f * i;
            s.point("move", x, y);
        }
        right = !right;
    }
}

// Moves in a straight line, one frame a step. The start point is left out, as the finger is
// already there, and the last step lands on the end point.
void walk(Script& s, float x0, float y0, float x1, float y1, int steps) {
    for (int i = 1; i <= steps; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(steps);
        s.point("move", x0 + (x1 - x0) * f, y0 + (y1 - y0) * f);
    }
}

std::string shotName(size_t index, const Tool& tool, const char* when) {
    char text[64];
    // The number is one-based and two digits wide so that the files sort in tool order, as in
    // "01-cotton-before.png".
    std::snprintf(text, sizeof text, "%02zu-%s-%s.png", index + 1, tool.name, when);
    return text;
}

// Pixels whose colour moved by more than 24 levels in any channel.
int changedPixels(const std::string& a, const std::string& b) {
    engine::Image* first = engine::Image::create();
    engine::Image* second = engine::Image::create();
    // -1 means the images can't be compared, which callers must tell apart from a count of 0.
    if (!first->initWithFile(a) || !second->initWithFile(b)) return -1;
    if (first->getWidth() != second->getWidth() || first->getHeight() != second->getHeight()) return -1;
    int changed = 0;
    const unsigned char* p = first->getData();
    const unsigned char* q = second->getData();
    for (size_t i = 0; i < static_cast<size_t>(first->getWidth()) * first->getHeight(); ++i) {
        for (int c = 0; c < 3; ++c) {
            // Pixels are four bytes apart and the fourth is ignored. A difference of 24 doesn't
            // count, 25 does, and the break counts a pixel once however many channels moved.
            if (std::abs(p[4 * i + c] - q[4 * i + c]) > 24) {
                ++changed;
                break;
            }
        }
    }
    return changed;
}

}  // namespace

TEST(SpaSession, EveryToolOfEveryPageVisiblyActsOnTheFace) {
    e2e::TempDir dir;
    const char* keep = std::getenv("LUMORA_E2E_OUT");
    // A variable that is set but empty counts as not set.
    const std::string out = keep && *keep ? std::string(keep) : dir.path();

    Script s;
    // These counts before the first shot needn't be exact: later padding works from differences,
    // so an error here moves all the shots alike.
    s.line("wait 5.5", 330);
    s.line("expect-scene Home", 0);
    s.line("tap 320 332", 2);
    s.line("wait 1.5", 90);
    s.line("expect-scene Select", 0);
    s.line("tap 318 450", 2);
    s.line("wait 1.5", 90);
    s.line("expect-scene Spa", 0);
    s.shot("00-control-a.png");
    s.padTo(s.frames() + kLoop);
    s.shot("00-control-b.png");

    int page = 0;
    for (size_t i = 0; i < kTools.size(); ++i) {
        const Tool& tool = kTools[i];
        if (tool.page != page) {
            s.line("tap 580 900", 2);
            page = tool.page;
            // The tap's 2 frames and 298 of waiting make one whole loop, so turning a page keeps
            // the shots in step.
            s.padTo(s.frames() + kLoop - 2);
        }
        // Measured from here, "before" is at frame 0, "during" at 300, "after" at 600 and, for
        // Eyes and Nose, "peeled" at 900.
        const int start = s.frames();
        s.shot(shotName(i, tool, "before"));
        pickUp(s, tool.cell);
        // The release point must be where the path ended, or letting go would itself move the
        // tool. Park keeps this parkY, since its second walk ends at 380, 560.
        float parkX = 300.f, parkY = 560.f;
        switch (tool.path) {
            case Tool::Path::Face:
                scrubFace(s);
                parkX = 558.f;
                parkY = 260.f;
                break;
            case Tool::Path::Park:
                walk(s, 64.f + 128.f * tool.cell, 148.f, 300.f, 700.f, 30);
                walk(s, 300.f, 700.f, 380.f, 560.f, 20);
                parkX = 380.f;
                break;
            case Tool::Path::Eyes:
                walk(s, 64.f + 128.f * tool.cell, 148.f, 244.f, 645.f, 30);
                walk(s, 244.f, 645.f, 417.f, 640.f, 12);
                parkX = 417.f;
                parkY = 640.f;
                break;
            case Tool::Path::Nose:
                walk(s, 64.f + 128.f * tool.cell, 148.f, 320.f, 551.f, 30);
                parkX = 320.f;
                parkY = 551.f;
                break;
        }
        // Face is the longest path, 5 frames of picking up and 234 of scrubbing, 239 in all. A
        // path over 300 would make the padding below do nothing and put the shots out of step.
        ASSERT_LT(s.frames() - start, kLoop) << tool.name;
        s.padTo(start + kLoop);
        s.shot(shotName(i, tool, "during"));
        s.point("up", parkX, parkY);
        s.padTo(start + 2 * kLoop);
        s.shot(shotName(i, tool, "after"));
        if (tool.path == Tool::Path::Eyes || tool.path == Tool::Path::Nose) {
            const int peel = s.frames();
            if (tool.path == Tool::Path::Eyes) {
                // The taps hit the same points the tool was carried to. Their frames are part of
                // the padded loop.
                s.line("tap 244 645", 2);
                s.line("tap 417 640", 2);
            } else {
                s.line("tap 320 551", 2);
            }
            s.padTo(peel + kLoop);
            s.shot(shotName(i, tool, "peeled"));
        }
    }
    s.line("tap 580 900", 2);
    s.line("wait 1.5", 90);
    // Reached only if the two page turns and this last tap each moved on.
    s.line("expect-scene Make", 0);

    e2e::writeFile(dir.file("spa.txt"), s.text());
    auto run = e2e::runLumora({"--headless", "--script", dir.file("spa.txt"), "--trace", dir.file("t.jsonl"),
                               "--data-dir", dir.file("data"), "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    auto trace = e2e::readTrace(dir.file("t.jsonl"));
    std::vector<std::string> picks;
    for (const auto& sound : e2e::eventsOf(trace, "sound")) {
        std::string file = sound["file"];
        // rfind() from position 0 is a prefix test; other sounds in the trace are left out.
        if (file.rfind("spa_pick_", 0) == 0) picks.push_back(file);
    }
    // Stops here on a wrong count, since the loop below indexes `picks` by tool.
    ASSERT_EQ(picks.size(), kTools.size());
    for (size_t i = 0; i < kTools.size(); ++i) EXPECT_EQ(picks[i], kTools[i].pickSound) << kTools[i].name;
    for (const auto& line : e2e::eventsOf(trace, "assert")) ADD_FAILURE() << line.dump();

    // The same pose 300 frames later, untouched: the comparison below sees only the tools.
    int still = changedPixels(out + "/00-control-a.png", out + "/00-control-b.png");
    // Needed before the next line, where the -1 of a failed comparison would pass as fewer than
    // 50.
    ASSERT_GE(still, 0);
    EXPECT_LT(still, 50);
    for (size_t i = 0; i < kTools.size(); ++i) {
        const Tool& tool = kTools[i];
        if (!tool.changesFace) continue;
        int changed =
            changedPixels(out + "/" + shotName(i, tool, "before"), out + "/" + shotName(i, tool, "after"));
        EXPECT_GT(changed, 400) << tool.name << " left the face as it was";
        if (tool.path == Tool::Path::Eyes || tool.path == Tool::Path::Nose) {
            // Compared with "after", not "before", so the count shows what the taps took off.
            int peeled = changedPixels(out + "/" + shotName(i, tool, "after"),
                                       out + "/" + shotName(i, tool, "peeled"));
            EXPECT_GT(peeled, 400) << tool.name << " was not peeled off";
        }
    }
}
