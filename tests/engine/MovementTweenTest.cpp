/*
 * Samples a bone's track of key frames at chosen moments, then lays an offset over a rest pose,
 * and checks the resulting position, scale, skew and alpha. The two steps are tested apart, each
 * with values simple enough to work out by hand.
 */
#include <gtest/gtest.h>

#include "engine/armature/MovementTween.h"

namespace {

using engine::BaseData;
using engine::FrameData;
using engine::MovementBoneData;
using engine::MovementTween;

// Fields not set here keep the defaults of FrameData.
FrameData key(int frame, float x, float scaleX, int alpha, bool tween = true) {
    FrameData f;
    f.frameIndex = frame;
    f.offset.x = x;
    f.offset.scaleX = scaleX;
    f.offset.a = alpha;
    f.tween = tween;
    return f;
}

TEST(MovementTween, OffsetAtChosenFrames) {
    MovementBoneData track;
    // The keys stand in rising order of frame. The middle one has its tween off, which affects the
    // stretch after it, from 20 to 30, and not the one leading up to it.
    track.frames = {key(10, 0.f, 1.f, 255), key(20, 10.f, 3.f, 55, false), key(30, 40.f, 1.f, 0)};
    struct Case {
        float frame;
        float x, scaleX;
        int alpha;
        int keyIndex;
    };
    // Frame 17.5 is three quarters of the way from 10 to 20: x is 7.5, the scale 1 + 2 * 0.75 =
    // 2.5 and alpha 255 - 200 * 0.75 = 105.
    const Case cases[] = {
        {0.f, 0.f, 1.f, 255, -1},     // before the first key: its values
        {10.f, 0.f, 1.f, 255, 0},     // on a key
        {15.f, 5.f, 2.f, 155, 0},     // halfway, linear
        {17.5f, 7.5f, 2.5f, 105, 0},  // fractional frame
        {25.f, 10.f, 3.f, 55, 1},     // tween off: held until the next key
        {30.f, 40.f, 1.f, 0, 2},      // last key
        {99.f, 40.f, 1.f, 0, 2},      // after the last key: held
    };
    for (const Case& c : cases) {
        BaseData o = MovementTween::offsetAt(track, c.frame);
        EXPECT_FLOAT_EQ(o.x, c.x) << "frame " << c.frame;
        EXPECT_FLOAT_EQ(o.scaleX, c.scaleX) << "frame " << c.frame;
        EXPECT_EQ(o.a, c.alpha) << "frame " << c.frame;
        // The index names the last key at or before the frame, and is -1 when there is none.
        EXPECT_EQ(MovementTween::keyIndexAt(track, c.frame), c.keyIndex) << "frame " << c.frame;
    }
}

TEST(MovementTween, OffsetCombinesWithRest) {
    BaseData rest;
    rest.x = 10.f;
    rest.y = -5.f;
    rest.skewX = 0.25f;
    rest.scaleX = 2.f;
    rest.scaleY = 4.f;
    rest.zOrder = 3;
    BaseData offset;
    offset.x = 1.f;
    offset.y = 2.f;
    offset.skewX = 0.5f;
    offset.skewY = -0.5f;
    offset.scaleX = 1.5f;
    offset.scaleY = 0.25f;
    offset.a = 100;
    // Positions and skews are added, as in 10 + 1 = 11, while scales are multiplied, as in 4 *
    // 0.25 = 1. The rest pose's z-order survives an offset that sets none.
    BaseData local = MovementTween::applyOffset(rest, offset);
    EXPECT_FLOAT_EQ(local.x, 11.f);
    EXPECT_FLOAT_EQ(local.y, -3.f);
    EXPECT_FLOAT_EQ(local.skewX, 0.75f);
    EXPECT_FLOAT_EQ(local.skewY, -0.5f);
    EXPECT_FLOAT_EQ(local.scaleX, 3.f);
    EXPECT_FLOAT_EQ(local.scaleY, 1.f);
    EXPECT_EQ(local.a, 100);
    EXPECT_EQ(local.zOrder, 3);

    // The identity offset adds nothing and multiplies by one, so the rest pose must come through
    // unchanged.
    BaseData identity = MovementTween::applyOffset(rest, MovementTween::identityOffset());
    EXPECT_FLOAT_EQ(identity.x, rest.x);
    EXPECT_FLOAT_EQ(identity.scaleY, rest.scaleY);
    EXPECT_EQ(identity.a, 255);
}

}  // namespace
