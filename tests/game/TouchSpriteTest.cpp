/*
 * Drives three touch sprites with synthetic finger paths and checks which callbacks fire, where,
 * and how much of each touch the layer beneath still hears. A case builds a Path, run() plays it
 * as down, move and up or cancel events, and the sprites call back into an Owner layer that logs
 * each call as text. The same Owner holds a catcher listener whose counters show whether a sprite
 * let the touch through or kept it. Table-driven tests show a fresh Owner for each case, so the
 * log and counters start empty. The later tests cover visibility, clipping, a scene replaced
 * mid-touch and sprites removed by their own handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "Utils/ButtonSprite.h"
#include "Utils/ButtonSprite2.h"
#include "Utils/ButtonSprite3.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/nodes/EventDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/ScrollView.h"

namespace {

using engine::Vec2;

// Owns the sprites and records their callbacks as "click@x,y" (the touch's location,
// read from the sender's user object as the scenes do). Beneath them a catcher claims
// every touch it is offered and counts the phases it sees.
class Owner : public engine::Layer {
public:
    static Owner* create() {
        auto* owner = new Owner();
        owner->init();
        owner->autorelease();
        auto* catcher = engine::EventListenerTouchOneByOne::create();
        catcher->onTouchBegan = [owner](engine::Touch*, engine::Event*) {
            // The comma operator bumps the counter and then yields true, which claims the touch;
            // without the claim the moved and ended counters would stay at 0.
            return ++owner->caughtBegan, true;
        };
        catcher->onTouchMoved = [owner](engine::Touch*, engine::Event*) { ++owner->caughtMoved; };
        catcher->onTouchEnded = [owner](engine::Touch*, engine::Event*) { ++owner->caughtEnded; };
        // The listener is tied to the owner itself, so sprites added as its children are offered a
        // touch before the catcher is.
        owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(catcher, owner);
        return owner;
    }
    void onClick(engine::Ref* sender) { note("click", sender); }
    void onMoved(engine::Ref* sender) { note("moved", sender); }
    // The entry is written before the removal because note() reads the touch through the sender,
    // and leaving the parent may drop the sprite's last reference.
    void onEnded(engine::Ref* sender) {
        note("ended", sender);
        if (removeOnEnd) static_cast<engine::Node*>(sender)->removeFromParent();
    }

    // The sender must be a Node, as the static_cast does not check it. A user object that is null
    // or no Touch leaves the entry without coordinates, which is why the ButtonSprite cases expect
    // a bare "click". Coordinates are cut to whole numbers, so y = 489.9 is logged as 489.
    void note(const char* what, engine::Ref* sender) {
        std::string entry = what;
        if (auto* touch = dynamic_cast<engine::Touch*>(static_cast<engine::Node*>(sender)->getUserObject()))
            entry += "@" + std::to_string(static_cast<int>(touch->getLocation().x)) + "," +
                     std::to_string(static_cast<int>(touch->getLocation().y));
        log.push_back(entry);
    }

    std::vector<std::string> log;
    int caughtBegan = 0, caughtMoved = 0, caughtEnded = 0;
    // Set before the touch starts; onEnded then takes the sender out of its parent.
    bool removeOnEnd = false;
};

// A finger path: down at the first point, moves through the middle ones, up (or a
// cancel) at the last.
struct Path {
    // Needs at least one point, since run() reads both the front and the back. With two points
    // there is no move between down and up.
    std::vector<Vec2> points;
    bool cancelled = false;
};

// Yields steps + 1 evenly spaced points, both ends included: 60 points in 6 steps gives offsets 0,
// 10, 20 up to 60. The cast keeps the division from being an integer one, and steps must not be 0.
Path line(Vec2 from, Vec2 to, int steps, bool cancelled = false) {
    Path p;
    for (int i = 0; i <= steps; ++i) p.points.push_back(from + (to - from) * (static_cast<float>(i) / steps));
    p.cancelled = cancelled;
    return p;
}
Path through(std::vector<Vec2> points) {
    return Path{std::move(points), false};
}

// The sprites are 100 x 100 pictures centred at (320, 480).
const Vec2 kCentre(320.f, 480.f);
constexpr const char* kPicture = "common/public_btn_back.png";

class TouchSpriteTest : public SceneTest {
protected:
    Owner* owner = nullptr;
    void SetUp() override {
        SceneTest::SetUp();
        owner = show(Owner::create());
    }
    // Returns the sprite with its own type, so a listener can be set on the result directly.
    template <class S>
    S* place(S* sprite) {
        sprite->setPosition(kCentre);
        owner->addChild(sprite);
        return sprite;
    }
    // The last point is not sent as a move before a release: offsets 0, 10, 20 become down at 0,
    // move to 10, up at 20. A cancelled path does move to its last point first, so the same points
    // give one more move event than a released path.
    void run(const Path& path) {
        down(path.points.front().x, path.points.front().y);
        for (size_t i = 1; i + 1 < path.points.size(); ++i) move(path.points[i].x, path.points[i].y);
        const Vec2 last = path.points.back();
        if (path.cancelled) {
            move(last.x, last.y);
            cancel(last.x, last.y);
        } else {
            up(last.x, last.y);
        }
    }
};

// The edge cases below rely on this size: centred at (320, 480), the picture spans x 270 to 370
// and y 430 to 530. A replaced picture fails here first instead of confusing the other tests.
TEST_F(TouchSpriteTest, PictureIsTheSizeTheCasesAssume) {
    ButtonSprite* sprite = place(ButtonSprite::create(kPicture));
    EXPECT_EQ(sprite->getContentSize(), engine::Size(100.f, 100.f));
}

// The distance limit lies between 9.9, which still clicks, and 10, which does not. Reaching 10
// once spoils the tap for good, even when the finger returns to the centre before release. The
// corner at (+50, +50) counts as a hit, while 50.5 to the side misses.
TEST_F(TouchSpriteTest, TapButtonFiresOnlyWhenTheFingerStaysWithinNinePoints) {
    const struct {
        const char* name;
        Path path;
        std::vector<std::string> log;
    } cases[] = {
        {"plain tap", through({kCentre, kCentre}), {"click"}},
        {"wanders 9.5 and back", through({kCentre, kCentre + Vec2(9.5f, 0), kCentre}), {"click"}},
        {"9.9 up", through({kCentre, kCentre + Vec2(0, 9.9f)}), {"click"}},
        {"reaches 10 and comes back", through({kCentre, kCentre + Vec2(10.f, 0), kCentre}), {}},
        {"10 down", through({kCentre, kCentre + Vec2(0, -10.f), kCentre}), {}},
        {"on the edge", through({kCentre + Vec2(50.f, 50.f), kCentre + Vec2(50.f, 50.f)}), {"click"}},
        {"just outside", through({kCentre + Vec2(50.5f, 0), kCentre + Vec2(50.5f, 0)}), {}},
        {"cancelled", Path{{kCentre, kCentre}, true}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new owner per case brings an empty log and zero counters, and leaves the previous
        // case's sprite behind with its layer.
        owner = show(Owner::create());
        place(ButtonSprite::create(kPicture))->setOnClickListener(owner, &Owner::onClick);
        run(c.path);
        EXPECT_EQ(owner->log, c.log);
        // It never swallows: the view beneath always sees the same touch.
        EXPECT_EQ(owner->caughtBegan, 1);
    }
}

// In the vertical pull the moves arrive at offsets 10, 20, 30, 40 and 50. The drag starts at 40,
// where "click" is logged, so the page hears just the first three. Sideways travel alone does not
// start it: at (40, 2) nothing happens, but at (40, 45) the upright part outweighs the sideways
// part and the click comes at (360, 525). At (40, 40) the two are equal and the drag starts too.
TEST_F(TouchSpriteTest, PullOutSpriteStartsADragOnlyWhenThePullTurnsUpright) {
    const struct {
        const char* name;
        Path path;
        std::vector<std::string> log;
        int pageMoves;  // move events the page beneath still hears
        // Zero for the cancelled drag, because the catcher has no handler for a cancelled touch,
        // although the sprite itself reports "ended" on a cancel.
        int pageEnds;
    } cases[] = {
        {"vertical pull",
         line(kCentre, kCentre + Vec2(0, 60.f), 6),
         {"click@320,520", "moved@320,530", "ended@320,540"},
         3,
         1},
        {"sideways swipe", line(kCentre, kCentre + Vec2(60.f, 5.f), 6), {}, 5, 1},
        {"sideways, then upright",
         through({kCentre, kCentre + Vec2(10, 0), kCentre + Vec2(20, 0), kCentre + Vec2(30, 0),
                  kCentre + Vec2(40, 2), kCentre + Vec2(40, 45), kCentre + Vec2(40, 60),
                  kCentre + Vec2(40, 60)}),
         {"click@360,525", "moved@360,540", "ended@360,540"},
         4,
         1},
        {"diagonal tie counts as upright",
         line(kCentre, kCentre + Vec2(50.f, 50.f), 5),
         {"click@360,520", "ended@370,530"},
         3,
         1},
        {"plain tap", through({kCentre, kCentre}), {}, 0, 1},
        {"cancelled drag",
         line(kCentre, kCentre + Vec2(0, 50.f), 5, true),
         {"click@320,520", "moved@320,530", "ended@320,530"},
         3,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner = show(Owner::create());
        ButtonSprite2* sprite = place(ButtonSprite2::create(kPicture));
        sprite->setOnClickListener(owner, &Owner::onClick);
        sprite->setOnMovedListener(owner, &Owner::onMoved);
        sprite->setOnEndedListener(owner, &Owner::onEnded);
        sprite->setVisible(true);
        run(c.path);
        EXPECT_EQ(owner->log, c.log);
        EXPECT_TRUE(sprite->isVisible());
        // Once the drag starts the page beneath no longer hears the finger move, but it
        // hears the release and can settle on its page.
        EXPECT_EQ(owner->caughtMoved, c.pageMoves);
        EXPECT_EQ(owner->caughtEnded, c.pageEnds);
    }
}

// The touch never moves, so no drag starts; the release alone has to bring the sprite back. It
// also shows that a sprite hidden after the touch began still gets the release.
TEST_F(TouchSpriteTest, PullOutSpriteShowsItselfAgainOnRelease) {
    ButtonSprite2* sprite = place(ButtonSprite2::create(kPicture));
    down(kCentre.x, kCentre.y);
    sprite->setVisible(false);  // the owner hides it while the finger holds a copy
    up(kCentre.x, kCentre.y);
    EXPECT_TRUE(sprite->isVisible());
}

// Unlike the pull-out sprite, the handle logs "click" at touch down. The 35-point path then
// reports at 330, 340 and 350, and the last 5 points appear only in "ended". In the slow creep the
// furthest move is 8.8 away, so there is no "moved" at all, and the release at 489.9 is logged as
// 489. A cancel is reported as "ended" as well.
TEST_F(TouchSpriteTest, HandleReportsEveryTenPointsFromTheLastReport) {
    const struct {
        const char* name;
        Path path;
        std::vector<std::string> log;
    } cases[] = {
        {"35 points in 1-point steps",
         line(kCentre, kCentre + Vec2(35.f, 0), 35),
         {"click@320,480", "moved@330,480", "moved@340,480", "moved@350,480", "ended@355,480"}},
        {"slow upward creep", line(kCentre, kCentre + Vec2(0, 9.9f), 9), {"click@320,480", "ended@320,489"}},
        {"cancelled",
         line(kCentre, kCentre + Vec2(0, 20.f), 2, true),
         {"click@320,480", "moved@320,490", "moved@320,500", "ended@320,500"}},
        {"outside", through({Vec2(10, 10), Vec2(10, 10)}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner = show(Owner::create());
        ButtonSprite3* sprite = place(ButtonSprite3::create(kPicture));
        sprite->setOnClickListener(owner, &Owner::onClick);
        sprite->setOnMovedListener(owner, &Owner::onMoved);
        sprite->setOnEndedListener(owner, &Owner::onEnded);
        run(c.path);
        EXPECT_EQ(owner->log, c.log);
    }
}

// The counters run on across both touches. The refused first touch takes them to 1, and the second
// must leave caughtBegan at 1 because the handle now keeps it.
TEST_F(TouchSpriteTest, HandleThatRefusesTouchesLetsThemThrough) {
    ButtonSprite3* sprite = place(ButtonSprite3::create(kPicture));
    sprite->setOnClickListener(owner, &Owner::onClick);
    sprite->setIsAllowTouch(false);
    run(through({kCentre, kCentre}));
    EXPECT_TRUE(owner->log.empty());
    EXPECT_EQ(owner->caughtEnded, 1);
    sprite->setIsAllowTouch(true);
    run(through({kCentre, kCentre}));
    EXPECT_EQ(owner->log, std::vector<std::string>{"click@320,480"});
    EXPECT_EQ(owner->caughtBegan, 1) << "a held handle swallows the touch";
}

// No listener is set here, so the handle must get through a whole touch without one and still
// apply its end visibility.
TEST_F(TouchSpriteTest, HandleTakesItsEndVisibility) {
    ButtonSprite3* sprite = place(ButtonSprite3::create(kPicture));
    sprite->setIsEndShow(false);
    run(through({kCentre, kCentre}));
    EXPECT_FALSE(sprite->isVisible());
}

TEST_F(TouchSpriteTest, HiddenOrClippedPartsAreNoHit) {
    // A table-like view 200 x 100 at (220, 430) with a row half scrolled out of it: the
    // row's upper half lies above the view and cannot be seen.
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(200.f, 100.f));
    // With the anchor at the lower left corner, the position below is that corner, so a point in
    // the view is the screen point minus (220, 430). The inner container is as large as the view,
    // so nothing is scrolled.
    view->setAnchorPoint(Vec2());
    view->setPosition(220.f, 430.f);
    view->setInnerContainerSize(engine::Size(200.f, 100.f));
    owner->addChild(view);
    ButtonSprite* row = ButtonSprite::create(kPicture);
    row->setPosition(100.f, 100.f);  // spans y 50 .. 150 in the view, which shows 0 .. 100
    row->setOnClickListener(owner, &Owner::onClick);
    view->addChild(row);

    // Screen y 550 is y 120 in the view: inside the row's 50 to 150 but above the visible 0 to
    // 100. The next tap lands at y 70, inside both.
    tap(320.f, 430.f + 120.f);  // the clipped half
    EXPECT_TRUE(owner->log.empty());
    tap(320.f, 430.f + 70.f);  // the half on screen
    EXPECT_EQ(owner->log, std::vector<std::string>{"click"});

    owner->log.clear();
    // The row itself stays visible; hiding its ancestor must be enough to stop the hit.
    view->setVisible(false);
    tap(320.f, 430.f + 70.f);
    EXPECT_TRUE(owner->log.empty());
}

TEST_F(TouchSpriteTest, NoCallbackOnceTheSceneHasLeft) {
    ButtonSprite3* sprite = place(ButtonSprite3::create(kPicture));
    sprite->setOnClickListener(owner, &Owner::onClick);
    sprite->setOnEndedListener(owner, &Owner::onEnded);
    // The log is read after the owner's scene is gone, so the test holds its own reference until
    // the release at the end.
    owner->retain();
    down(kCentre.x, kCentre.y);
    show(engine::Layer::create());  // the scene is replaced while the finger is down
    up(kCentre.x, kCentre.y);
    // The click came at touch down, while the scene was still shown. The release after the swap
    // must add no "ended".
    EXPECT_EQ(owner->log, std::vector<std::string>{"click@320,480"});
    owner->release();
}

TEST_F(TouchSpriteTest, HandlerMayRemoveTheSpriteItIsCalledFor) {
    owner->removeOnEnd = true;
    // Only the ended callback is set on both sprites, so two log entries mean exactly one ending
    // from each. The pull is 50 points long because the pull-out sprite reports an ending only
    // once its drag has started.
    place(ButtonSprite3::create(kPicture))->setOnEndedListener(owner, &Owner::onEnded);
    place(ButtonSprite2::create(kPicture))->setOnEndedListener(owner, &Owner::onEnded);
    // One upward pull reaches both: each handler removes its own sprite mid-dispatch.
    run(line(kCentre, kCentre + Vec2(0, 50.f), 5));
    EXPECT_EQ(owner->log.size(), 2u);
    EXPECT_EQ(owner->getChildrenCount(), 0u);
}

}  // namespace
