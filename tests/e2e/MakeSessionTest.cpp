#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "LumoraProcess.h"
#include "engine/renderer/Image.h"

using e2e::eventsOf;
using e2e::readTrace;
using e2e::runLumora;

namespace {

struct Point {
    float x, y;
};

// A session script written in the make-up scene's terms: tool buttons, colour icons and
// strokes given by where the tip of the held tool goes.
class MakeScript {
public:
    // The held tool rests here; its tip paints 65 points left of the finger and 85 above.
    static constexpr Point kHome{430.f, 480.f};
    static constexpr float kPadX = 65.f, kPadY = 85.f;

    void line(const std::string& text) { _out << text << "\n"; }
    void wait(float seconds) { line("wait " + num(seconds)); }
    void tap(Point p, float then = 0.7f) {
        line("tap " + num(p.x) + " " + num(p.y));
        wait(then);
    }
    // The tool buttons stand on the page's bottom edge, four to a page of 640.
    void tool(int slot, int count) {
        const float cell = static_cast<float>(static_cast<int>(640 / count));
        tap({cell * static_cast<float>(slot) + cell / 2.f, 108.f});
    }
    void colour(int index) { tap({585.f, 713.f - 100.f * static_cast<float>(index)}); }
    void next() { tap({580.f, 900.f}, 1.0f); }
    void shot(const std::string& name) { line("shot " + name); }

    // Presses the held tool, brings its tip to the first point and along the others in
    // small finger steps, and lets go.
    void stroke(const std::vector<Point>& tips) {
        line("down " + num(kHome.x) + " " + num(kHome.y));
        Point at = kHome;
        for (const Point& tip : tips) {
            const Point finger{tip.x + kPadX, tip.y - kPadY};
            const float dx = finger.x - at.x, dy = finger.y - at.y;
            const int steps = std::max(1, static_cast<int>(std::hypot(dx, dy) / 6.f));
            for (int i = 1; i <= steps; ++i) {
                const float f = static_cast<float>(i) / static_cast<float>(steps);
                line("move " + num(at.x + dx * f) + " " + num(at.y + dy * f));
            }
            at = finger;
        }
        line("up " + num(at.x) + " " + num(at.y));
        wait(0.1f);
    }
    // Back and forth over a band from x0 to x1 at the given heights.
    void scrub(float x0, float x1, std::initializer_list<float> ys) {
        std::vector<Point> tips;
        bool forward = true;
        for (float y : ys) {
            tips.push_back({forward ? x0 : x1, y});
            tips.push_back({forward ? x1 : x0, y});
            forward = !forward;
        }
        stroke(tips);
    }
    void drag(Point from, Point to) {
        line("drag " + num(from.x) + " " + num(from.y) + " " + num(to.x) + " " + num(to.y) + " 0.5");
        wait(0.2f);
    }

    std::string text() const { return _out.str(); }

private:
    static std::string num(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", v);
        return buf;
    }
    std::ostringstream _out;
};

// Up to the make-up scene through the title, the character choice and the spa's pages.
void reachMake(MakeScript& s) {
    s.wait(5.5f);
    s.line("expect-scene Home");
    s.tap({320.f, 332.f}, 1.4f);
    s.line("expect-scene Select");
    s.tap({318.f, 470.f}, 1.4f);
    s.line("expect-scene Spa");
    for (int page = 0; page < 3; ++page) s.next();
    s.wait(0.5f);
    s.line("expect-scene Make");
}

// Every make-up tool, each with two of its colours where it has a list (glitter has
// none: it paints its one colour).
void makeUp(MakeScript& s) {
    s.shot("make_start.png");
    s.tool(0, 4);  // lipstick
    s.colour(4);
    s.scrub(282.f, 370.f, {480.f});
    s.colour(1);
    s.scrub(282.f, 370.f, {486.f, 474.f});
    s.tool(1, 4);  // blush
    s.colour(3);
    s.scrub(150.f, 250.f, {530.f, 552.f});
    s.colour(4);
    s.scrub(140.f, 260.f, {515.f, 535.f, 555.f, 575.f});
    s.scrub(400.f, 520.f, {515.f, 535.f, 555.f, 575.f});
    s.tool(2, 4);  // eye shadow
    s.colour(2);
    s.scrub(176.f, 310.f, {690.f});
    s.colour(0);
    s.scrub(176.f, 310.f, {692.f, 704.f});
    s.scrub(350.f, 486.f, {692.f, 704.f});
    s.tool(3, 4);  // eyeliner
    s.colour(1);
    s.scrub(176.f, 300.f, {684.f});
    s.colour(2);
    s.scrub(176.f, 300.f, {684.f});
    s.scrub(360.f, 484.f, {684.f});
    s.shot("make_page1.png");

    s.next();
    s.tool(0, 4);  // face paint: hearts on one cheek, stars on the other side
    s.colour(0);
    s.scrub(150.f, 250.f, {500.f, 530.f});
    s.scrub(420.f, 520.f, {495.f, 535.f});
    s.colour(1);
    s.scrub(130.f, 250.f, {510.f, 550.f, 590.f, 630.f});
    s.tool(1, 4);  // glitter
    s.scrub(180.f, 480.f, {568.f, 590.f});
    s.tool(2, 4);  // eyelashes
    s.colour(2);
    s.colour(4);
    s.tool(3, 4);  // eyebrows
    s.colour(3);
    s.colour(1);
    s.shot("make_page2.png");

    s.next();
    s.tool(0, 3);  // coloured lenses
    s.colour(1);
    s.colour(2);
    s.tool(1, 3);  // stickers: the second replaces the first
    s.colour(0);
    s.colour(1);
    s.drag({320.f, 600.f}, {486.f, 620.f});
    s.tool(2, 3);  // gems
    s.colour(1);
    s.colour(3);
    s.drag({320.f, 600.f}, {330.f, 735.f});
    s.wait(0.5f);
    s.shot("make_done.png");
}

engine::Image* loadShot(const std::string& path) {
    engine::Image* image = engine::Image::create();
    return image->initWithFile(path) ? image : nullptr;
}

struct Rgb {
    int r, g, b;
};

Rgb at(engine::Image* image, Point p) {
    const int x = static_cast<int>(p.x), row = image->getHeight() - 1 - static_cast<int>(p.y);
    const unsigned char* px = image->getData() + 4 * (static_cast<size_t>(row) * image->getWidth() + x);
    return {px[0], px[1], px[2]};
}

}  // namespace

// A whole visit of the make-up scene with every tool, then on to dress-up with the photo.
TEST(MakeSession, EveryToolPaintsTheFaceAndThePhotoGoesToDressUp) {
    e2e::TempDir dir;
    const char* keep = std::getenv("LUMORA_SHOTS");
    const std::string out = keep ? keep : dir.path();
    MakeScript s;
    reachMake(s);
    makeUp(s);
    s.next();
    s.wait(1.5f);
    s.line("expect-scene Dress");
    s.shot("dress_with_makeup.png");
    e2e::writeFile(dir.file("s.txt"), s.text());
    auto run = runLumora({"--script", dir.file("s.txt"), "--trace", dir.file("t.jsonl"), "--data-dir",
                          dir.file("data"), "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);

    auto trace = readTrace(dir.file("t.jsonl"));
    std::vector<std::string> sounds;
    size_t loops = 0;
    for (const auto& e : eventsOf(trace, "sound")) {
        sounds.push_back(e["file"]);
        loops += e["loop"] == true;
    }
    for (const char* pick : {"make_pick_click.mp3", "make_pick_compact.mp3", "make_pick_soft.mp3",
                             "make_pick_sparkle.mp3", "make_pick_pop.mp3"})
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), pick), sounds.end()) << pick;
    // Every looping tool sound was stopped again.
    EXPECT_GT(loops, 8u);
    EXPECT_GE(eventsOf(trace, "sound-stop").size(), loops);
    for (const auto& e : eventsOf(trace, "assert")) ADD_FAILURE() << e.dump();

    engine::Image* start = loadShot(out + "/make_start.png");
    engine::Image* done = loadShot(out + "/make_done.png");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(done, nullptr);
    // Deep pink lips, pinker cheeks, purple lenses, the star sticker and the lilac gem.
    const Rgb lips = at(done, {326.f, 479.f});
    EXPECT_GT(lips.r, 170);
    EXPECT_LT(lips.g, 90);
    const Rgb cheek = at(done, {200.f, 540.f}), bare = at(start, {200.f, 540.f});
    EXPECT_LT(cheek.g + 25, bare.g);
    const Rgb lens = at(done, {244.f, 622.f});
    EXPECT_GT(lens.b, lens.g + 40);
    const Rgb sticker = at(done, {486.f, 620.f});
    EXPECT_GT(sticker.r, 200);
    EXPECT_GT(sticker.g, 170);
    EXPECT_LT(sticker.b, 160);
    const Rgb gem = at(done, {330.f, 735.f});
    EXPECT_GT(gem.b, gem.g);
    // Nothing lands beside the face: the hair and the background there are as they were.
    for (Point p : {Point{40.f, 700.f}, Point{60.f, 420.f}, Point{330.f, 880.f}, Point{200.f, 250.f}}) {
        const Rgb a = at(start, p), b = at(done, p);
        EXPECT_LE(std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}), 12)
            << "changed at " << p.x << "," << p.y;
    }
    EXPECT_EQ(e2e::pngSize(out + "/dress_with_makeup.png"), std::make_pair(640, 960));
}
