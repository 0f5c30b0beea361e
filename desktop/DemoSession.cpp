#include "DemoSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <vector>

#include "Utils/ZRVisibleRect.h"

namespace {

struct Point {
    float x, y;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
};

// The scenes are laid out on the 640 x 960 design area, centred on the screen, with some
// things kept at their distance from screen edges; this finds a design point on this screen
// the way the scene that placed it does.
Point onScreen(float x, float y, ScreenEdge edges = ScreenEdge::None) {
    const engine::Vec2 p = ZRVisibleRect::getPosition(x, y, edges);
    return {p.x, p.y};
}
// A tool of a tray page: the page is as wide as the screen, its `count` tools share it evenly.
Point trayCell(int slot, int count, float y) {
    const int cell = static_cast<int>(ZRVisibleRect::getRealDesignSize().width / static_cast<float>(count));
    return {static_cast<float>(cell * slot + cell / 2), y};
}

// Where each princess can be tapped on the character choice.
const Point kPrincess[] = {{318.f, 470.f}, {106.f, 586.f}, {536.f, 605.f}, {333.f, 786.f}};

Point nextButton() {
    return onScreen(580.f, 900.f, ScreenEdge::Top | ScreenEdge::Right);
}

class Script {
public:
    void line(const std::string& text) { _out << text << "\n"; }
    void wait(float seconds) { line("wait " + num(seconds)); }
    void point(const char* verb, Point p) { line(std::string(verb) + " " + num(p.x) + " " + num(p.y)); }
    void tap(Point p, float then = 0.7f) {
        point("tap", p);
        wait(then);
    }
    void drag(Point from, Point to, float seconds) {
        line("drag " + num(from.x) + " " + num(from.y) + " " + num(to.x) + " " + num(to.y) + " " +
             num(seconds));
    }
    void shot(const std::string& what) {
        char name[96];
        std::snprintf(name, sizeof name, "%02d-%s.png", ++_shots, what.c_str());
        line(std::string("shot ") + name);
    }
    // Finger moves of about 6 points a frame from `from` to `to`, the finger staying down.
    void walk(Point from, Point to) {
        const float dx = to.x - from.x, dy = to.y - from.y;
        const int steps = std::max(1, static_cast<int>(std::hypot(dx, dy) / 6.f));
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            point("move", {from.x + dx * f, from.y + dy * f});
        }
    }
    std::string text() const { return _out.str(); }

private:
    static std::string num(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        return buf;
    }
    std::ostringstream _out;
    int _shots = 0;
};

// The spa: five tools a page, picked up by pulling the icon out of its page.
enum class SpaPath { Face, Eyes, Nose, Air };
const SpaPath kSpaTools[3][5] = {
    {SpaPath::Face, SpaPath::Air, SpaPath::Air, SpaPath::Face, SpaPath::Face},
    {SpaPath::Face, SpaPath::Face, SpaPath::Face, SpaPath::Eyes, SpaPath::Nose},
    {SpaPath::Face, SpaPath::Face, SpaPath::Face, SpaPath::Face, SpaPath::Face},
};
const char* const kSpaNames[3][5] = {{"cotton", "spray", "dryer", "foam", "sponge"},
                                     {"ointment", "maskbrush", "towel", "cucumber", "nosestrip"},
                                     {"steamer", "cream", "roller", "serum", "poreserum"}};

void spa(Script& s) {
    for (int page = 0; page < 3; ++page) {
        for (int cell = 0; cell < 5; ++cell) {
            const Point icon = trayCell(cell, 5, 100.f);
            s.point("down", icon);
            for (int i = 1; i <= 4; ++i) s.point("move", icon + Point{0.f, 12.f * static_cast<float>(i)});
            Point at = icon + Point{0.f, 48.f};
            switch (kSpaTools[page][cell]) {
                case SpaPath::Face: {
                    bool right = true;
                    // From above the brows (under the headband's edge) to the chin.
                    for (float y = 880.f; y >= 250.f; y -= 57.f) {
                        const Point from = onScreen(right ? 150.f : 558.f, y);
                        const Point to = onScreen(right ? 558.f : 150.f, y);
                        s.walk(at, from);
                        s.walk(from, to);
                        at = to;
                        right = !right;
                    }
                    break;
                }
                case SpaPath::Air:
                    s.walk(at, onScreen(300.f, 700.f));
                    s.walk(onScreen(300.f, 700.f), onScreen(380.f, 560.f));
                    at = onScreen(380.f, 560.f);
                    s.wait(1.f);
                    break;
                case SpaPath::Eyes:
                    s.walk(at, onScreen(244.f, 645.f));
                    s.walk(onScreen(244.f, 645.f), onScreen(417.f, 640.f));
                    at = onScreen(417.f, 640.f);
                    break;
                case SpaPath::Nose:
                    s.walk(at, onScreen(320.f, 551.f));
                    at = onScreen(320.f, 551.f);
                    break;
            }
            s.point("up", at);
            s.wait(1.2f);
            s.shot(std::string("spa-") + kSpaNames[page][cell]);
            if (kSpaTools[page][cell] == SpaPath::Eyes) {
                s.tap(onScreen(244.f, 645.f));
                s.tap(onScreen(417.f, 640.f), 1.5f);
                s.shot("spa-eye-masks-peeled");
            } else if (kSpaTools[page][cell] == SpaPath::Nose) {
                s.tap(onScreen(320.f, 551.f), 1.5f);
                s.shot("spa-nose-strip-peeled");
            }
        }
        s.tap(nextButton(), 1.2f);
    }
}

// The make-up scene: the held tool's tip paints 65 points left of the finger and 85 above.
class MakeUp {
public:
    explicit MakeUp(Script& s) : _s(s) {}
    void tool(int slot, int count) { _s.tap(trayCell(slot, count, 108.f)); }
    void colour(int index) {
        _s.tap(onScreen(585.f, 713.f - 100.f * static_cast<float>(index), ScreenEdge::Right));
    }
    // Back and forth over a band, the tip from x0 to x1 at each height.
    void scrub(float x0, float x1, std::initializer_list<float> ys) {
        const Point home = onScreen(430.f, 480.f, ScreenEdge::Right);
        _s.point("down", home);
        Point at = home;
        bool forward = true;
        for (float y : ys) {
            for (float x : {forward ? x0 : x1, forward ? x1 : x0}) {
                const Point finger = onScreen(x, y) + Point{65.f, -85.f};
                _s.walk(at, finger);
                at = finger;
            }
            forward = !forward;
        }
        _s.point("up", at);
        _s.wait(0.1f);
    }
    void drag(Point from, Point to) {
        _s.point("down", from);
        _s.walk(from, to);
        _s.point("up", to);
        _s.wait(0.3f);
    }

private:
    Script& _s;
};

void makeUp(Script& s) {
    MakeUp m(s);
    m.tool(0, 4);  // lipstick
    m.colour(1);
    m.scrub(282.f, 370.f, {486.f, 474.f});
    m.tool(1, 4);  // blush
    m.colour(3);
    m.scrub(150.f, 250.f, {525.f, 545.f, 560.f});
    m.scrub(410.f, 510.f, {525.f, 545.f, 560.f});
    m.tool(2, 4);  // eye shadow
    m.colour(2);
    m.scrub(176.f, 310.f, {692.f, 704.f});
    m.scrub(350.f, 486.f, {692.f, 704.f});
    m.tool(3, 4);  // eyeliner
    m.colour(1);
    m.scrub(176.f, 300.f, {684.f});
    m.scrub(360.f, 484.f, {684.f});
    s.shot("make-lips-blush-eyes");
    s.tap(nextButton(), 1.f);
    m.tool(1, 4);  // glitter
    m.scrub(180.f, 480.f, {568.f, 590.f});
    m.tool(2, 4);  // eyelashes
    m.colour(4);
    m.tool(3, 4);  // eyebrows
    m.colour(1);
    s.shot("make-lashes-brows");
    s.tap(nextButton(), 1.f);
    m.tool(0, 3);  // coloured lenses
    m.colour(2);
    m.tool(2, 3);  // gems
    m.colour(1);
    m.drag(onScreen(320.f, 600.f), onScreen(330.f, 735.f));
    s.wait(0.5f);
    s.shot("make-done");
    s.tap(nextButton(), 1.5f);
}

// Dress-up: the category list on the right, the items in a strip under her feet that
// slides along for its last items.
void dressUp(Script& s) {
    constexpr float stripY = 76.f, firstX = 80.f, step = 136.f, slide = 472.f;
    struct Pick {
        const char* category;
        float buttonY;
        int item;
    };
    const Pick first[] = {{"hair", 680.f, 5},
                          {"crown", 580.f, 2},
                          {"earrings", 480.f, 1},
                          {"necklace", 380.f, 3},
                          {"shoes", 280.f, 6}};
    const Pick last[] = {{"dress", 580.f, 4}, {"bag", 280.f, 1}};
    // The strip spans the screen: its items start at its left end, and once slid to its
    // last items they end at its right end.
    auto pick = [&](const Pick& p) {
        s.tap(onScreen(580.f, p.buttonY, ScreenEdge::Bottom | ScreenEdge::Right), 0.4f);
        float x = firstX + step * p.item;
        ScreenEdge side = ScreenEdge::Bottom | ScreenEdge::Left;
        if (x > 560.f) {
            s.drag(onScreen(560.f, stripY, ScreenEdge::Bottom), onScreen(40.f, stripY, ScreenEdge::Bottom),
                   0.3f);
            s.wait(1.2f);
            x -= slide;
            side = ScreenEdge::Bottom | ScreenEdge::Right;
        }
        s.tap(onScreen(x, stripY, side), 0.5f);
        s.shot(std::string("dress-") + p.category);
    };
    for (const Pick& p : first) pick(p);
    for (int i = 0; i < 4; ++i) s.tap(onScreen(580.f, 200.f, ScreenEdge::Bottom | ScreenEdge::Right), 1.1f);
    for (const Pick& p : last) pick(p);
    s.tap(nextButton(), 2.f);
}

}  // namespace

std::string demoSessionScript(int princess) {
    Script s;
    s.wait(1.f);
    s.shot("intro");
    s.wait(4.5f);
    s.line("expect-scene Home");
    s.shot("title");
    s.tap(onScreen(320.f, 332.f, ScreenEdge::Bottom), 1.5f);
    s.line("expect-scene Select");
    s.shot("character-choice");
    const Point chosen = kPrincess[std::clamp(princess, 1, 4) - 1];
    s.tap(onScreen(chosen.x, chosen.y), 1.5f);
    s.line("expect-scene Spa");
    s.shot("spa");
    spa(s);
    s.line("expect-scene Make");
    s.shot("make-up");
    makeUp(s);
    s.line("expect-scene Dress");
    s.shot("dress-up");
    dressUp(s);
    s.line("expect-scene ShowModel");
    s.shot("show");
    s.tap(onScreen(512.f, 101.f, ScreenEdge::Bottom), 2.5f);
    s.shot("show-photo-taken");
    s.tap(onScreen(575.f, 900.f, ScreenEdge::Top | ScreenEdge::Right), 1.5f);
    s.line("expect-scene AlbumScene");
    s.shot("album");
    return s.text();
}
