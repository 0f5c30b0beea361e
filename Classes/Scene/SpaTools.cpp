// Spa tool use: picking a tool up from its icon, the held picture following the finger,
// the tool's operations acting on the face, its sounds, and the release.
#include <string>

#include "Db/DataManager.h"
#include "Db/Operation.h"
#include "Db/SqlText.h"
#include "Db/ToolBar.h"
#include "Layer/RMPageView.h"
#include "Scene/Spa.h"
#include "Scribble/Scribble.h"
#include "Scribble/ScribbleArmatureNode.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystemQuad.h"

namespace {

constexpr int kToolZ = 500;
constexpr int kParticleZ = 600;
constexpr float kParticleLift = 50.f;
constexpr char kStrokeBrush[] = "pen/solid_brush_64.png";

// Operation types of table operationspa.
constexpr int kLay = 1;
constexpr int kPreFilledWipe = 2;
constexpr int kWipe = 3;
constexpr int kParticles = 4;
constexpr int kMask = 7;

// Types 1 to 3 draw on a bone's canvas. Type 4 gets an emitter at the press and type 7 acts only
// on moves; a type outside these is passed over.
bool isPainting(int type) {
    return type == kLay || type == kPreFilledWipe || type == kWipe;
}

// The touch travels as the sender's user object; a sender without one gives a default point.
engine::Vec2 touchLocation(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    auto* touch = node ? dynamic_cast<engine::Touch*>(node->getUserObject()) : nullptr;
    return touch ? touch->getLocation() : engine::Vec2();
}

engine::Vec2 previousTouchLocation(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    auto* touch = node ? dynamic_cast<engine::Touch*>(node->getUserObject()) : nullptr;
    return touch ? touch->getPreviousLocation() : engine::Vec2();
}

bool pictureExists(const std::string& path) {
    return engine::FileUtils::getInstance()->isFileExist(path);
}

// The icon takes the texture and rectangle of `picture`.
void showIconPicture(engine::Sprite* icon, const std::string& picture) {
    engine::Sprite* source = engine::Sprite::create(picture);
    if (!source) return;
    icon->setTexture(source->getTexture());
    icon->setTextureRect(source->getTextureRect());
}

}  // namespace

// Selects the row for `id`. When there is none the earlier selection stays, so callers must go by
// the result.
bool Spa::queryToolBar(int id) {
    engine::Vector<ToolBar*> rows =
        DataManager::getInstance()->queryToolbar(SqlText::fill(SqlText::kToolbarSpaById, id));
    if (rows.empty()) {
        engine::logError("SPA: no tool %d in toolbarspa; the press is ignored", id);
        return false;
    }
    setSelToolBar(rows.front());
    return true;
}

engine::Sprite* Spa::findPageIcon(engine::Node* touchedIcon) const {
    engine::Node* page = touchedIcon ? touchedIcon->getParent() : nullptr;
    if (!page || !_selToolBar) return nullptr;
    // The tag comes from the definition in use, so for a linked tool this looks for the icon of
    // the tool it links to, on the touched icon's page.
    return dynamic_cast<engine::Sprite*>(page->getChildByTag(_selToolBar->getIid() + kToolIconTagBase));
}

// Needs a selected tool, as _selToolBar is not checked here. Paddings of 20 and 30 put the picture
// for a touch at (300, 400) at (320, 370).
engine::Vec2 Spa::toolPicturePoint(const engine::Vec2& touch) const {
    return engine::Vec2(touch.x + static_cast<float>(_selToolBar->getPaddingX()),
                        touch.y - static_cast<float>(_selToolBar->getPaddingY()));
}

// The signs run opposite to those of toolPicturePoint: offsets of 20 and 30 turn a touch at (300,
// 400) into (280, 430).
engine::Vec2 Spa::paintPoint(const Operation* operation, const engine::Vec2& touch) {
    return engine::Vec2(touch.x - static_cast<float>(operation->getPx()),
                        touch.y + static_cast<float>(operation->getPy()));
}

void Spa::onToolTouchBegan(engine::Ref* sender) {
    auto* icon = dynamic_cast<engine::Node*>(sender);
    if (!icon) return;
    // The tool has the finger now: the tray stays on its page whatever the finger does.
    if (_pageView) _pageView->holdTouch();
    // Cleared before the lookup, so a press that finds no tool leaves the moves and the release
    // after it without effect.
    _toolInUse = false;
    // A tool that links to another acts with the other's definition throughout.
    bool found = queryToolBar(icon->getTag() - kToolIconTagBase) &&
                 (_selToolBar->getUid() <= 0 || queryToolBar(_selToolBar->getUid()));
    if (!found) return;
    _toolInUse = true;
    _toolMoved = false;
    const std::string name = _selToolBar->getName();
    const engine::Vec2 touch = touchLocation(sender);

    if (engine::Sprite* pageIcon = findPageIcon(icon)) {
        std::string held = "spa/" + name + "_s.png";
        if (pictureExists(held)) {
            showIconPicture(pageIcon, held);
        } else {
            pageIcon->setVisible(false);
        }
    }

    // Only one held picture lives in the scene: the one of the last press.
    if (_selTool) _selTool->removeFromParent();
    std::string picture = "spa/" + name + "_u.png";
    if (!pictureExists(picture)) picture = "spa/" + name + ".png";
    engine::Sprite* tool = engine::Sprite::create(picture);
    // Stored even when null, so that moves and the release skip the picture instead of handling
    // the one just removed.
    setSelTool(tool);
    if (tool) {
        tool->setPosition(toolPicturePoint(touch));
        addChild(tool, kToolZ);
    }

    _operations = DataManager::getInstance()->queryOperation(
        SqlText::fill(SqlText::kOperationsOfTool, _selToolBar->getIid()));
    // Emitters left from an earlier press hold indexes into the former list, which has just been
    // replaced, so they go before new ones come.
    removeToolParticles();
    for (size_t i = 0; i < _operations.size(); ++i) {
        Operation* operation = _operations.at(i);
        int type = operation->getOperationType();
        if (isPainting(type)) {
            _currentTarget = "spa2/" + operation->getUsename() + ".png";
            int brush = type == kLay ? Scribble::Paint : Scribble::Erase;
            initScribbleNode(operation->getUsename(), _currentTarget, brush, type == kPreFilledWipe);
            // A canvas kept from an earlier press gets only a new target from initScribbleNode, so
            // the brush mode has to be set here each time, as when a wipe follows a lay on the
            // same bone.
            nodeBegan(operation->getUsename(), brush);
        } else if (type == kParticles) {
            engine::ParticleSystemQuad* particle =
                engine::ParticleSystemQuad::create(operation->getUsename() + ".plist");
            if (!particle) continue;
            // The index is into _operations, not _toolParticles: with a painting operation at 0
            // and particles at 1, the first emitter in the list carries tag 1.
            particle->setTag(static_cast<int>(i));
            particle->setPosition(engine::Vec2(touch.x, touch.y + kParticleLift));
            addChild(particle, kParticleZ);
            _toolParticles.pushBack(particle);
        }
    }

    pressEffect(_selToolBar->getIid());
    // Neutral and still under the tool: her eyes close, and no expression plays on.
    _face.hold();
    hideBone("eyes", false);
    hideBone("blink", true);
    playPickSound(_selToolBar->getPickSound());
}

void Spa::onToolTouchMoved(engine::Ref* sender) {
    if (!_toolInUse) return;
    const engine::Vec2 touch = touchLocation(sender);
    const engine::Vec2 previous = previousTouchLocation(sender);
    if (_selTool) _selTool->setPosition(toolPicturePoint(touch));
    playUseSound(_selToolBar->getUseSound());
    _toolMoved = true;

    for (Operation* operation : _operations) {
        int type = operation->getOperationType();
        if (isPainting(type)) {
            // Both ends are shifted alike, so the stroke keeps the finger's length and direction:
            // with a px of 20, a move from x 300 to 310 paints from 280 to 290.
            nodeMove(operation->getUsename(), paintPoint(operation, touch), paintPoint(operation, previous));
        } else if (type == kMask) {
            placeMask(operation, touch);
        }
    }
    // Each emitter carries the index of its operation as its tag.
    for (engine::ParticleSystemQuad* emitter : _toolParticles) {
        if (Operation* operation = _operations.at(static_cast<size_t>(emitter->getTag()))) {
            // The lift given at the press is gone from the first move on; the operation's own
            // offsets place the emitter.
            emitter->setPosition(paintPoint(operation, touch));
        }
    }
}

void Spa::onToolTouchEnded(engine::Ref* sender) {
    if (!_toolInUse) return;
    _toolInUse = false;
    auto* icon = dynamic_cast<engine::Node*>(sender);
    const std::string name = _selToolBar->getName();
    if (engine::Sprite* pageIcon = findPageIcon(icon)) {
        if (pictureExists("spa/" + name + "_s.png")) {
            showIconPicture(pageIcon, "spa/" + name + "_d.png");
        } else {
            pageIcon->setVisible(true);
        }
    }
    // Only hidden: the next press that finds its tool takes it out of the scene.
    if (_selTool) _selTool->setVisible(false);
    removeToolParticles();
    releaseEffect(_selToolBar->getIid());
    hideBone("eyes", true);
    hideBone("blink", false);
    stopUseSound();
    _face.release();
    // The touched icon's own id counts, not that of a linked tool, and a press without a move
    // counts for nothing. The call comes after the face is released, as it may play an expression.
    if (_toolMoved && icon) noteToolUsed(icon->getTag() - kToolIconTagBase);
}

void Spa::removeToolParticles() {
    // The emitters are children of the scene as well; clearing the list alone would leave them
    // there.
    for (engine::ParticleSystemQuad* particle : _toolParticles) particle->removeFromParent();
    _toolParticles.clear();
}

// Each bone name keeps one canvas from press to press; brushType and preFill matter only when it
// is made. If that fails nothing is stored, nodeBegan and nodeMove do nothing for the bone, and
// the next press tries again.
void Spa::initScribbleNode(const std::string& boneName, const std::string& targetPath, int brushType,
                           bool preFill) {
    if (ScribbleArmatureNode* canvas = _canvases.at(boneName)) {
        canvas->useTarget(targetPath);
        return;
    }
    if (ScribbleArmatureNode* canvas = ScribbleArmatureNode::createOnBone(
            _armature, boneName, targetPath, static_cast<Scribble::BrushType>(brushType), preFill))
        _canvases.insert(boneName, canvas);
}

void Spa::nodeBegan(const std::string& boneName, int brushType) {
    if (ScribbleArmatureNode* canvas = _canvases.at(boneName)) {
        canvas->useBrush(kStrokeBrush, static_cast<Scribble::BrushType>(brushType));
    }
}

void Spa::nodeMove(const std::string& boneName, const engine::Vec2& point,
                   const engine::Vec2& previousPoint) {
    if (ScribbleArmatureNode* canvas = _canvases.at(boneName)) canvas->paint(point, previousPoint);
}
