// Effects written for particular spa tools: the waving hair of the dryer (tool 3) and the
// drops it clears, the drops of the spray (tool 2), the fading pores (tool 15), and the
// eye masks (tool 9) and nose mask (tool 11) laid by dragging and peeled off with a tap.
#include <cstdio>
#include <string>

#include "Db/Operation.h"
#include "Scene/Spa.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/nodes/Sprite.h"

namespace {

constexpr int kSprayTool = 2;
constexpr int kDryerTool = 3;
constexpr int kEyeMaskTool = 9;
constexpr int kNoseMaskTool = 11;
constexpr int kPoreTool = 15;

constexpr int kNoseMaskZ = 100;
constexpr float kHairFrameSeconds = 0.3f;
constexpr float kPeelSeconds = 1.f;

// Mask states: none, laid on the face, peeled off (eye masks only; final for the visit).
constexpr int kMaskNone = 0;
constexpr int kMaskOn = 1;
constexpr int kMaskPeeled = 2;

}  // namespace

engine::Node* Spa::boneDisplay(const std::string& boneName) const {
    engine::Bone* bone = _armature ? _armature->getBone(boneName) : nullptr;
    return bone ? bone->getDisplayRenderNode() : nullptr;
}

engine::Node* Spa::activatedBoneDisplay(const std::string& boneName) const {
    engine::Node* display = boneDisplay(boneName);
    // Bone displays are not in the scene graph: they run actions only once entered.
    if (display && !display->isRunning()) display->onEnter();
    return display;
}

void Spa::pressEffect(int toolId) {
    if (toolId != kDryerTool) return;
    auto* hair = dynamic_cast<engine::Sprite*>(activatedBoneDisplay("waving_hair_1"));
    if (!hair) return;
    engine::Animation* waving = engine::Animation::create();
    for (int i = 1; i <= 3; ++i) {
        char picture[64];
        std::snprintf(picture, sizeof picture, "spa2/waving_hair_%i.png", i);
        waving->addSpriteFrameWithFile(picture);
    }
    waving->setDelayPerUnit(kHairFrameSeconds);
    hair->stopAllActions();
    hair->runAction(engine::RepeatForever::create(engine::Animate::create(waving)));
}

void Spa::releaseEffect(int toolId) {
    if (toolId == kPoreTool) {
        if (engine::Node* pores = activatedBoneDisplay("pore"))
            pores->runAction(engine::FadeOut::create(1.f));
    } else if (toolId == kSprayTool) {
        // Stopped first: the drops' fade-out of a dryer used just before would hide them again.
        if (engine::Node* drops = activatedBoneDisplay("drops_hair")) {
            drops->stopAllActions();
            drops->setVisible(true);
            drops->setOpacity(0);
            drops->runAction(engine::FadeIn::create(1.f));
        }
    } else if (toolId == kDryerTool) {
        if (engine::Node* hair = activatedBoneDisplay("waving_hair_1")) hair->stopAllActions();
        if (engine::Node* drops = activatedBoneDisplay("drops_hair")) {
            drops->stopAllActions();
            drops->runAction(
                engine::Sequence::create(engine::FadeOut::create(2.f), engine::CallFunc::create([drops] {
                                             drops->setOpacity(1);
                                             drops->setVisible(false);
                                         })));
        }
    }
}

void Spa::placeMask(const Operation* operation, const engine::Vec2& touch) {
    if (operation->getPid() == kNoseMaskTool && _noseMaskState == kMaskNone) {
        if (!_noseRect.containsPoint(touch)) return;
        _noseMaskState = kMaskOn;
        _noseMaskSprite = engine::Sprite::create("spa2/nose_mask_1.png");
        if (_noseMaskSprite) {
            ZRVisibleRect::setPosition(_noseMaskSprite, engine::Vec2(329.f, 565.f));
            addChild(_noseMaskSprite, kNoseMaskZ);
        }
        if (_selTool) _selTool->setVisible(false);
    } else if (operation->getPid() == kEyeMaskTool) {
        if (_eyeMask2State == kMaskNone && _eyeRect2.containsPoint(touch)) {
            _eyeMask2State = kMaskOn;
            hideBone("eyemask_2", true);
            if (_selTool) _selTool->setVisible(false);
        }
        if (_eyeMask1State == kMaskNone && _eyeRect1.containsPoint(touch)) {
            _eyeMask1State = kMaskOn;
            hideBone("eyemask_1", true);
            if (_selTool) _selTool->setVisible(false);
        }
        if (_eyeMask2State == kMaskOn && _eyeMask1State == kMaskOn) hideBone("bags_under_eyes", false);
    }
}

void Spa::onSelect(const engine::Vec2& point) {
    if (_noseRect.containsPoint(point) && _noseMaskState == kMaskOn) {
        _noseMaskState = kMaskNone;
        hideBone("blackhead", false);
        _face.play("wince");
        if (_noseMaskSprite) {
            // The peeled strip leaves the scene once it has faded; a new one is laid next time.
            _noseMaskSprite->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::FadeOut::create(kPeelSeconds),
                                      engine::MoveBy::create(kPeelSeconds, engine::Vec2(0.f, -20.f))),
                engine::RemoveSelf::create()));
            _noseMaskSprite = nullptr;
        }
    } else if (_eyeRect2.containsPoint(point) && _eyeMask2State == kMaskOn) {
        peelEyeMask(_eyeMask2State, "eyemask_2", engine::Vec2(230.f, 638.f));
    } else if (_eyeRect1.containsPoint(point) && _eyeMask1State == kMaskOn) {
        peelEyeMask(_eyeMask1State, "eyemask_1", engine::Vec2(420.f, 638.f));
    }
}

void Spa::peelEyeMask(int& state, const std::string& boneName, const engine::Vec2& designPoint) {
    state = kMaskPeeled;
    engine::Node* mask = boneDisplay(boneName);
    if (!mask) return;
    mask->setVisible(false);
    _eyeMaskSprite = engine::Sprite::create("spa2/eye_mask.png");
    if (!_eyeMaskSprite) return;
    ZRVisibleRect::setPosition(_eyeMaskSprite, designPoint);
    addChild(_eyeMaskSprite);
    _eyeMaskSprite->runAction(
        engine::Spawn::create(engine::FadeOut::create(kPeelSeconds),
                              engine::MoveBy::create(kPeelSeconds, engine::Vec2(0.f, -100.f))));
}
