/*
 * Steps through the tool pages and carries the scene out once there is no further page. Back on
 * the first page asks a question whose answer arrives in dialogOk, while next on the last page
 * takes the photo and schedules nextShow, which opens dress-up. The ways out share _leaving: once
 * it is set, later taps, keys and answers change nothing, so two scene changes cannot overlap.
 */
#include "Layer/DialogLayer.h"
#include "Layer/RMPageView.h"
#include "Scene/Make.h"
#include "Utils/ControlManager.h"
#include "Utils/UserManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/Bone.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/renderer/Renderer.h"

namespace {
constexpr float kNextShowDelay = 0.2f;
}  // namespace

void Make::backAction() {
    if (_leaving) return;
    if (_currentPage < 1) {
        // The spa starts anew, so her make-up would be lost: ask first.
        DialogLayer::open(this, kDialogBackToSpa, this);
        return;
    }
    --_currentPage;
    if (_pageView) _pageView->scrollPageIndex(_currentPage);
    // The held tool is a child of the scene and not of the page, so it would not scroll away with
    // its button.
    resetSelTool();
}

void Make::nextAction() {
    if (_leaving) return;
    // With three pages, next on page 1 shows page 2, and next on page 2 leaves.
    if (_currentPage < _pageCount - 1) {
        ++_currentPage;
        if (_pageView) _pageView->scrollPageIndex(_currentPage);
        resetSelTool();
        return;
    }
    _leaving = true;
    stopUseSound();
    takeMakeupPhoto();
    _face.play("happy");
    scheduleOnce([this](float delay) { nextShow(delay); }, kNextShowDelay, "make-next-show");
}

void Make::showBoneForPhoto(const char* boneName, int displayIndex) {
    if (engine::Bone* bone = _armature ? _armature->getBone(boneName) : nullptr)
        bone->changeDisplayWithIndex(displayIndex, true);
}

void Make::takeMakeupPhoto() {
    // Her idle loop starts with open eyes: restarting it poses her so the photo never
    // catches a blink.
    if (_armature) _armature->getAnimation()->playWithIndex(0, 0);
    showBoneForPhoto("model", -1);
    showBoneForPhoto("hair", -1);
    const engine::Size size = getContentSize();
    _makeTexture = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (_makeTexture) {
        _makeTexture->begin();
        // Drawing the model layer alone keeps the table, colour box and held tool out of the
        // photo; placed decorations are its children and do appear.
        _modelLayer->visit();
        _makeTexture->end();
        // Flushed while the model and hair bones are still switched off.
        engine::Renderer::getInstance()->flush();
        // The play state keeps the only reference: dress-up shows the photo after this
        // scene is gone.
        UserManager::getInstance()->setMakeTexture(_makeTexture);
    } else {
        engine::logError("MAKE: the make-up photo could not be made; dress-up keeps the last one");
    }
    // She stays on screen until nextShow runs, so both bones come back whether or not the photo
    // was made.
    showBoneForPhoto("model", 0);
    showBoneForPhoto("hair", 0);
}

void Make::nextShow(float delay) {
    ControlManager::getInstance()->goDress();
}

void Make::resetAction() {
    if (!_leaving) DialogLayer::open(this, kDialogReset, this);
}

void Make::showChooseCharacterDialog() {
    if (!_leaving) DialogLayer::open(this, kDialogChooseCharacter, this);
}

void Make::onKeyReleasedCallBack(int keyCode, engine::Event* event) {
    if (keyCode == engine::EventKeyboard::kKeyBack) showChooseCharacterDialog();
}

// Reset opens a fresh make-up scene instead of undoing strokes here. An unknown kind leaves the
// scene running.
void Make::dialogOk(int kind) {
    if (_leaving) return;
    if (kind == kDialogReset) {
        _leaving = true;
        stopUseSound();
        ControlManager::getInstance()->goMake();
    } else if (kind == kDialogChooseCharacter) {
        _leaving = true;
        stopUseSound();
        ControlManager::getInstance()->goSelect();
    } else if (kind == kDialogBackToSpa) {
        _leaving = true;
        stopUseSound();
        ControlManager::getInstance()->goSpa();
    }
}
