// Each princess, in the real game, tries on every item of every category (every dress, every
// top and every bottom, and for each princess two tops with every bottom, so that between
// them every top meets every bottom); each screenshot is read where clothing meets her body,
// and her face must still show the eye shadow painted on it in make-up, in dress-up and on
// the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "LumoraProcess.h"
#include "engine/renderer/Image.h"

using nlohmann::json;

namespace {

// ---- The session ----

struct Point {
    float x, y;
};

std::string num(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string tap(Point p, float then) {
    return "tap " + num(p.x) + " " + num(p.y) + "\nwait " + num(then) + "\n";
}

// Finger moves of about 6 points from `from` to `to`, the finger staying down.
std::string walk(Point from, Point to) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const int steps = std::max(1, static_cast<int>(std::hypot(dx, dy) / 6.f));
    std::string s;
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        s += "move " + num(from.x + dx * f) + " " + num(from.y + dy * f) + "\n";
    }
    return s;
}

// The held brush paints 65 points left of the finger and 85 above it: back and forth over
// one eye's lid, from the brush's place beside the tray.
std::string paintLid(float x0, float x1) {
    const Point home{430.f, 480.f};
    std::string s = "down " + num(home.x) + " " + num(home.y) + "\n";
    Point at = home;
    bool forward = true;
    for (float y : {692.f, 700.f, 708.f}) {
        for (float x : {forward ? x0 : x1, forward ? x1 : x0}) {
            const Point finger{x + 65.f, y - 85.f};
            s += walk(at, finger);
            at = finger;
        }
        forward = !forward;
    }
    return s + "up " + num(at.x) + " " + num(at.y) + "\nwait 0.1\n";
}

constexpr int kItems = 8;
constexpr float kListX = 580.f;
constexpr float kStripY = 76.f;

// The category buttons: the first five with the list at its top, the rest once it has gone
// to its end.
struct Category {
    const char* name;
    float buttonY;
};
const Category kFirstCategories[] = {
    {"hair_1", 680.f}, {"crown", 580.f}, {"earrings", 480.f}, {"necklace", 380.f}, {"shoes", 280.f}};
const Category kDress{"dress", 580.f}, kTop{"top", 480.f}, kBottom{"bottom", 380.f}, kBag{"bag", 280.f};

// Opens a category's strip and taps the items of `items` in order (ascending), leaving a shot
// named by `shotName` after each; the strip slides along once for the last four.
template <class Name>
std::string chooseEach(const Category& c, const std::vector<int>& items, Name shotName) {
    std::string s = std::string("# ") + c.name + "\n" + tap({kListX, c.buttonY}, 0.1f);
    bool slid = false;
    for (int item : items) {
        float x = 80.f + 136.f * static_cast<float>(item);
        if (item >= 4) {
            if (!slid) s += "drag 560 76 40 76 0.3\nwait 1.0\n";
            slid = true;
            x -= 472.f;
        }
        s += tap({x, kStripY}, 0.1f);
        if (!shotName(item).empty()) s += "shot " + shotName(item) + "\n";
    }
    return s;
}

std::vector<int> allItems() {
    std::vector<int> items;
    for (int i = 0; i < kItems; ++i) items.push_back(i);
    return items;
}

std::string itemShot(const char* category, int item) {
    return std::string(category) + "-" + std::to_string(item) + ".png";
}

std::string comboShot(int top, int bottom) {
    return "top" + std::to_string(top) + "-bottom" + std::to_string(bottom) + ".png";
}

// The two tops princess `princess` wears with every bottom.
std::vector<int> comboTops(int princess) {
    return {2 * (princess - 1), 2 * (princess - 1) + 1};
}

const Point kPrincessOnChoice[] = {{318.f, 470.f}, {106.f, 586.f}, {536.f, 605.f}, {333.f, 786.f}};

std::string sessionScript(int princess) {
    std::string s = "wait 5.0\nexpect-scene Home\n" + tap({320.f, 332.f}, 1.2f) + "expect-scene Select\n";
    s += tap(kPrincessOnChoice[princess - 1], 1.2f) + "expect-scene Spa\n";
    for (int page = 0; page < 3; ++page) s += tap({580.f, 900.f}, 1.0f);
    s += "wait 0.3\nexpect-scene Make\n";
    // Eye shadow, its third colour: a mint no princess's eyes or hair have, and nothing she
    // wears comes near her lids in.
    s += tap({400.f, 108.f}, 0.7f) + tap({585.f, 513.f}, 0.7f);
    s += paintLid(176.f, 310.f) + paintLid(350.f, 486.f);
    for (int page = 0; page < 3; ++page) s += tap({580.f, 900.f}, 1.0f);
    s += "wait 0.5\nexpect-scene Dress\n";
    for (const Category& c : kFirstCategories)
        s += chooseEach(c, allItems(), [&](int item) { return itemShot(c.name, item); });
    for (int i = 0; i < 4; ++i) s += tap({kListX, 200.f}, 1.1f);
    s += chooseEach(kBag, allItems(), [](int item) { return itemShot("bag", item); });
    s += chooseEach(kBottom, allItems(), [](int item) { return itemShot("bottom", item); });
    s += chooseEach(kTop, allItems(), [](int item) { return itemShot("top", item); });
    for (int top : comboTops(princess)) {
        s += chooseEach(kTop, {top}, [](int) { return std::string(); });
        s += chooseEach(kBottom, allItems(), [top](int bottom) { return comboShot(top, bottom); });
    }
    s += chooseEach(kDress, allItems(), [](int item) { return itemShot("dress", item); });
    // The stage once its fade and her entrance are over.
    s += tap({580.f, 900.f}, 2.0f) + "expect-scene ShowModel\nwait 1.0\nshot stage.png\n";
    return s;
}

// ---- Reading the pictures ----

// A picture as RGBA rows, the top row first; x and y are pixels from the top left.
class Picture {
public:
    explicit Picture(const std::string& path) {
        engine::Image* image = engine::Image::create();
        if (!image->initWithFile(path)) return;
        _width = image->getWidth();
        _height = image->getHeight();
        _rgba.assign(image->getData(), image->getData() + image->getDataLen());
    }
    bool loaded() const { return !_rgba.empty(); }
    int width() const { return _width; }
    int height() const { return _height; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    // Channel c of (x, y); 0 outside.
    int at(int x, int y, int c) const { return inside(x, y) ? _rgba[4 * (y * _width + x) + c] : 0; }

private:
    std::vector<unsigned char> _rgba;
    int _width = 0, _height = 0;
};

int colourDistance(const Picture& a, int ax, int ay, const Picture& b, int bx, int by) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.at(ax, ay, c) - b.at(bx, by, c)));
    return d;
}

// Where the dress scene puts her pictures on a 640 x 960 screen (pixels from the top left):
// the body under the clothes and the arms over them, as the content places them.
constexpr int kModelLeft = 228, kModelTop = 139;
constexpr int kArmsLeft = 233, kArmsTop = 314;
// The point her idle sway and breath turn her about: her feet.
constexpr float kFeetX = 325.f, kFeetY = 805.f;

// Rows of her torso and feet with the span clothing must cover there, a few points inside
// her outline: her chest under the arms, the waist where a top meets a bottom, her hips, and
// the bottom of each foot, which stands in its shoe.
struct Span {
    int y, x0, x1;
};
const Span kTorso[] = {{344, 296, 354}, {356, 298, 352}, {368, 300, 350}, {380, 303, 347},
                       {392, 306, 344}, {400, 306, 344}, {408, 306, 344}, {420, 298, 352},
                       {432, 295, 355}, {444, 293, 357}, {456, 294, 356}, {468, 296, 354}};
const Span kFeet[] = {{796, 286, 328}, {800, 286, 328}, {792, 340, 374}, {796, 340, 374}};

// The mint eye shadow: far greener and bluer than red, never much bluer than green (which
// tells it from blue eyes and blue hair).
bool isMint(const Picture& p, int x, int y) {
    const int r = p.at(x, y, 0), g = p.at(x, y, 1), b = p.at(x, y, 2);
    return g - r > 45 && b - r > 40 && g + 15 >= b;
}

struct Blob {
    int count = 0;
    float x = 0.f, y = 0.f;
};

Blob mintIn(const Picture& p, int x0, int y0, int x1, int y1) {
    Blob blob;
    double sx = 0, sy = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (isMint(p, x, y)) {
                ++blob.count;
                sx += x;
                sy += y;
            }
    if (blob.count) {
        blob.x = static_cast<float>(sx / blob.count);
        blob.y = static_cast<float>(sy / blob.count);
    }
    return blob;
}

// Her eyes' lids on the dress-up screen.
Blob lidsOf(const Picture& shot) {
    return mintIn(shot, 262, 160, 390, 232);
}

// Her sway and breath on a screenshot, found from where her painted lids are against where
// they are with her standing still: a turn about her feet and a stretch of her height.
class Pose {
public:
    Pose(const Blob& still, const Blob& now) {
        const float sx = still.x - kFeetX, sy = still.y - kFeetY;
        const float nx = now.x - kFeetX, ny = now.y - kFeetY;
        _turn = std::atan2(ny, nx) - std::atan2(sy, sx);
        _stretch = std::sqrt(std::max(0.f, (nx * nx + ny * ny - sx * sx) / (sy * sy)));
    }
    // Where a point of her standing still is on the screenshot.
    Point onShot(float x, float y) const {
        const float dx = x - kFeetX, dy = (y - kFeetY) * _stretch;
        return {kFeetX + dx * std::cos(_turn) - dy * std::sin(_turn),
                kFeetY + dx * std::sin(_turn) + dy * std::cos(_turn)};
    }

private:
    float _turn = 0.f, _stretch = 1.f;
};

// The content the checks compare against.
struct Known {
    Picture model, arms;
    Known(int princess)
        : model(std::string(LUMORA_ASSETS) + "/sd/dress/model/" + std::to_string(princess) + ".png"),
          arms(std::string(LUMORA_ASSETS) + "/sd/dress/arms/" + std::to_string(princess) + ".png") {}

    // Her body is under this point and a few points all round it.
    bool deepInside(int x, int y) const {
        const int mx = x - kModelLeft, my = y - kModelTop;
        return model.at(mx, my, 3) == 255 && model.at(mx - 3, my, 3) == 255 &&
               model.at(mx + 3, my, 3) == 255 && model.at(mx, my - 3, 3) == 255 &&
               model.at(mx, my + 3, 3) == 255;
    }

    // Her arms (or hands) lie on this point of her, or within a few points of it.
    bool nearArms(int x, int y) const {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (arms.at(x + dx - kArmsLeft, y + dy - kArmsTop, 3) > 0) return true;
        return false;
    }
};

// The first point of `spans` where her skin shows, or "".
std::string firstGap(const Picture& shot, const Known& known, const Pose& pose, const Span* spans, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const Span& span = spans[i];
        for (int x = span.x0; x <= span.x1; ++x) {
            if (!known.deepInside(x, span.y) || known.nearArms(x, span.y)) continue;
            const Point p = pose.onShot(static_cast<float>(x), static_cast<float>(span.y));
            const int sx = static_cast<int>(std::lround(p.x)), sy = static_cast<int>(std::lround(p.y));
            const int mx = x - kModelLeft, my = span.y - kModelTop;
            const std::string where = "(" + std::to_string(x) + ", " + std::to_string(span.y) + ")";
            // Bare skin comes out within a level or two of her picture (fabric of her colour is
            // told apart by its own shading).
            if (colourDistance(shot, sx, sy, known.model, mx, my) <= 3) return "skin at " + where;
        }
    }
    return "";
}

// Where each category's items lie on her (pixels from the top left, a little larger than
// the content's picture for it, for her sway).
struct Window {
    int x0, y0, x1, y1;
};
Window windowOf(const std::string& category) {
    const struct {
        const char* name;
        Window window;
    } windows[] = {{"hair_1", {230, 80, 420, 600}},    {"crown", {262, 60, 388, 164}},
                   {"earrings", {247, 200, 403, 268}}, {"necklace", {277, 268, 373, 344}},
                   {"bag", {342, 428, 454, 548}},      {"shoes", {270, 622, 390, 826}},
                   {"bottom", {205, 374, 445, 794}},   {"top", {240, 258, 410, 446}},
                   {"dress", {167, 260, 483, 824}}};
    for (const auto& w : windows)
        if (category == w.name) return w.window;
    return {0, 0, 0, 0};
}

// The mean difference of two screenshots over a window: another item tapped changes it.
double meanChange(const Picture& a, const Picture& b, const Window& w) {
    double sum = 0;
    for (int y = w.y0; y <= w.y1; ++y)
        for (int x = w.x0; x <= w.x1; ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(a.at(x, y, c) - b.at(x, y, c));
    return sum / (3.0 * (w.x1 - w.x0 + 1) * (w.y1 - w.y0 + 1));
}

class DressFitSession : public ::testing::TestWithParam<int> {};

TEST_P(DressFitSession, EveryItemFitsHerAndHerMakeUpStays) {
    const int princess = GetParam();
    e2e::TempDir dir;
    e2e::writeFile(dir.file("s.txt"), sessionScript(princess));
    const std::string shots = dir.file("shots");
    std::filesystem::create_directories(shots);
    auto run = e2e::runLumora({"--script", dir.file("s.txt"), "--trace", dir.file("t.jsonl"), "--data-dir",
                               dir.file("data"), "--out", shots});
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    EXPECT_TRUE(e2e::eventsOf(e2e::readTrace(dir.file("t.jsonl")), "assert").empty());

    const Known known(princess);
    ASSERT_TRUE(known.model.loaded() && known.arms.loaded());
    // The picture for the stage is her standing still, dressed as she was left.
    const Picture still(dir.file("data/modelshow111.png"));
    ASSERT_TRUE(still.loaded());
    const Blob stillLids = lidsOf(still);
    ASSERT_GE(stillLids.count, 100) << "her painted lids are not on the picture for the stage";

    enum Look { Face = 0, Feet = 1, Clothes = 2 };
    auto check = [&](const std::string& name, int look) {
        const Picture shot(shots + "/" + name);
        ASSERT_TRUE(shot.loaded()) << name;
        const Blob lids = lidsOf(shot);
        EXPECT_GE(lids.count, stillLids.count / 2) << name << ": her painted lids are hidden";
        if (look == Face || lids.count == 0) return;
        const Pose pose(stillLids, lids);
        EXPECT_EQ(firstGap(shot, known, pose, kFeet, std::size(kFeet)), "") << name << ", her feet";
        if (look == Clothes) {
            EXPECT_EQ(firstGap(shot, known, pose, kTorso, std::size(kTorso)), "") << name << ", her torso";
        }
    };
    // Each tap of a sweep put on another item: the category's part of her changed.
    auto changedEachTime = [&](const char* category, const std::vector<std::string>& names) {
        const Window w = windowOf(category);
        for (size_t i = 1; i < names.size(); ++i) {
            const double change =
                meanChange(Picture(shots + "/" + names[i - 1]), Picture(shots + "/" + names[i]), w);
            EXPECT_GT(change, 2.0) << names[i] << " looks like " << names[i - 1];
        }
    };
    for (const char* category :
         {"hair_1", "crown", "earrings", "necklace", "bag", "shoes", "bottom", "top", "dress"}) {
        std::vector<std::string> names;
        for (int item = 0; item < kItems; ++item) names.push_back(itemShot(category, item));
        changedEachTime(category, names);
    }
    for (int top : comboTops(princess)) {
        std::vector<std::string> names;
        for (int bottom = 0; bottom < kItems; ++bottom) names.push_back(comboShot(top, bottom));
        changedEachTime("bottom", names);
    }
    for (const char* category : {"hair_1", "crown", "earrings", "necklace", "bag"})
        for (int item = 0; item < kItems; ++item) check(itemShot(category, item), Face);
    for (int item = 0; item < kItems; ++item) check(itemShot("shoes", item), Feet);
    for (const char* category : {"bottom", "top", "dress"})
        for (int item = 0; item < kItems; ++item) check(itemShot(category, item), Clothes);
    for (int top : comboTops(princess))
        for (int bottom = 0; bottom < kItems; ++bottom) check(comboShot(top, bottom), Clothes);

    const Picture stage(shots + "/stage.png");
    ASSERT_TRUE(stage.loaded());
    // The stage stands her picture where dress-up had her. Its light dims her lids to about
    // two thirds of their mint, and its floating hearts, new on every run, may cross them.
    EXPECT_GE(lidsOf(stage).count, stillLids.count / 4) << "her painted lids on the stage";
}

INSTANTIATE_TEST_SUITE_P(EachPrincess, DressFitSession, ::testing::Values(1, 2, 3, 4));

}  // namespace
