/*
 * Holds the displays of a bone and works out where they are drawn. The pose, rest data combined
 * with the movement's offset, becomes a local transform; updateTransform chains it to the
 * parent's, and placeDisplay then writes its product with the node's own transform into the shown
 * node. Parents must be updated before their children, and displays placed after that. Both ways
 * of adding a display end in putDisplay, which takes the reference that replacement, removal or
 * the destructor gives back.
 */
#include "engine/armature/Bone.h"

#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/armature/MovementTween.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// A node's transform from its properties, by the rule Node documents:
// position + rotate(scale(skew(p - anchorPoint * contentSize))). Needed because the armature
// fixes the node's transform, after which the node reports the fixed one.
AffineTransform ownTransform(const Node* node) {
    // The two angles turn the axes separately: ry the x axis, rx the y axis. With both at 90
    // degrees and scale 1, a = 0, b = -1, c = 1 and d = 0.
    const float rx = node->getRotationSkewX() * kDegToRad, ry = node->getRotationSkewY() * kDegToRad;
    AffineTransform t =
        AffineTransform::make(std::cos(ry) * node->getScaleX(), -std::sin(ry) * node->getScaleX(),
                              std::sin(rx) * node->getScaleY(), std::cos(rx) * node->getScaleY(), 0.f, 0.f);
    // concat applies its argument first, so the skew acts before scale and rotation.
    if (node->getSkewX() != 0.f || node->getSkewY() != 0.f) {
        t = t.concat(AffineTransform::make(1.f, std::tan(node->getSkewY() * kDegToRad),
                                           std::tan(node->getSkewX() * kDegToRad), 1.f, 0.f, 0.f));
    }
    const Vec2 anchor = node->getAnchorPointInPoints();
    // Shifts the origin so that the anchor lands on the position. Without turn, scale or skew,
    // anchor (10, 20) and position (100, 50) give tx = 90 and ty = 30.
    t.tx = node->getPositionX() - (t.a * anchor.x + t.c * anchor.y);
    t.ty = node->getPositionY() - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

// A sprite placed by a skin record: its centre at (x, y), turned and scaled about it.
Sprite* makePictureSprite(const std::string& picture, const BaseData& skin, const std::string& armatureName) {
    Sprite* sprite = nullptr;
    if (FileUtils::getInstance()->isFileExist(picture)) sprite = Sprite::create(picture);
    if (!sprite) {
        logError("ARMATURE: %s: cannot load picture %s", armatureName.c_str(), picture.c_str());
        // An empty sprite keeps the slot, so the displays after it keep their indices.
        sprite = Sprite::create();
    }
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(Vec2(skin.x, skin.y));
    // Skin skews are in radians, node rotations in degrees, and the y sign is flipped. A skin with
    // skewX = pi/2 and skewY = -pi/2 gives 90 for both, a plain turn.
    sprite->setRotationSkewX(skin.skewX / kDegToRad);
    sprite->setRotationSkewY(-skin.skewY / kDegToRad);
    sprite->setScale(skin.scaleX, skin.scaleY);
    return sprite;
}

}  // namespace

Bone* Bone::create(Armature* armature, const BoneData* data) {
    return finishCreate(new Bone(armature, data));
}

Bone::Bone(Armature* armature, const BoneData* data)
    : _armature(armature), _data(data), _zOrder(data->rest.zOrder) {
    const std::string& armatureName = armature ? armature->getName() : std::string();
    // The index -1 appends, so display indices follow the order of the export data.
    for (const DisplayData& display : data->displays) {
        putDisplay(makePictureSprite(display.displayName, display.skinData, armatureName),
                   display.displayName, -1);
    }
    _displayIndex = _displays.empty() ? -1 : 0;
}

Bone::~Bone() {
    for (Display& display : _displays) display.node->release();
}

void Bone::addDisplay(const std::string& picture, int index) {
    BaseData identity;
    putDisplay(makePictureSprite(picture, identity, _armature ? _armature->getName() : std::string()),
               picture, index);
}

void Bone::addDisplay(Node* node, int index) {
    if (!node) {
        logWarning("ARMATURE: bone %s: a null display is ignored", getName().c_str());
        return;
    }
    putDisplay(node, std::string(), index);
}

void Bone::putDisplay(Node* node, const std::string& name, int index) {
    // Retained before the old node is released, so that putting a node back into its own slot
    // cannot destroy it.
    node->retain();
    if (index >= 0 && index < static_cast<int>(_displays.size())) {
        Display& slot = _displays[static_cast<size_t>(index)];
        if (slot.node->isRunning()) slot.node->onExit();
        slot.node->release();
        slot.node = node;
        slot.name = name;
        return;
    }
    _displays.push_back(Display{node, name});
}

void Bone::removeDisplay(int index) {
    if (index < 0 || index >= static_cast<int>(_displays.size())) return;
    // Copied out, because erase would invalidate a reference to the slot. The list is already
    // shortened when onExit runs.
    Display slot = _displays[static_cast<size_t>(index)];
    _displays.erase(_displays.begin() + index);
    if (slot.node->isRunning()) slot.node->onExit();
    slot.node->release();
    // With display 2 shown, removing 0 makes it 1, removing 2 leaves nothing shown, and removing 3
    // changes nothing.
    if (_displayIndex == index) {
        _displayIndex = -1;
    } else if (_displayIndex > index) {
        --_displayIndex;
    }
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    if (index < -1 || index >= static_cast<int>(_displays.size())) {
        logWarning("ARMATURE: bone %s has no display %d", getName().c_str(), index);
        return;
    }
    if (index == _displayIndex && !force) return;
    _displayIndex = index;
    // Uses the armature transform of the last update, so the new display is in place before the
    // next one.
    placeDisplay();
}

void Bone::changeDisplayWithName(const std::string& name, bool force) {
    for (size_t i = 0; i < _displays.size(); ++i) {
        const Display& display = _displays[i];
        if (display.name == name || (display.name.empty() && display.node->getName() == name)) {
            changeDisplayWithIndex(static_cast<int>(i), force);
            return;
        }
    }
    logWarning("ARMATURE: bone %s has no display named %s", getName().c_str(), name.c_str());
}

Node* Bone::getDisplayRenderNode() const {
    return getDisplayNode(_displayIndex);
}

Node* Bone::getDisplayNode(int index) const {
    if (index < 0 || index >= static_cast<int>(_displays.size())) return nullptr;
    return _displays[static_cast<size_t>(index)].node;
}

BaseData Bone::getLocalData() const {
    return MovementTween::applyOffset(_data->rest, _offset);
}

AffineTransform Bone::getNodeToWorldTransform() const {
    if (!_armature) return _toArmature;
    return _armature->getNodeToWorldTransform().concat(_toArmature);
}

void Bone::updateTransform() {
    AffineTransform local = getLocalData().toTransform();
    // Reads the parent's stored result without refreshing it; a parent updated later would leave
    // this bone on the previous pose.
    _toArmature = _parent ? _parent->_toArmature.concat(local) : local;
}

void Bone::placeDisplay() {
    Node* node = getDisplayRenderNode();
    // The node's own part is rebuilt from its properties on each call, so the bone's transform
    // does not pile up on the one fixed before.
    if (node) node->setNodeToParentTransform(_toArmature.concat(ownTransform(node)));
}

void Bone::exitDisplays() {
    // Goes over all displays, since one that is no longer shown may still be running.
    for (Display& display : _displays) {
        if (display.node->isRunning()) display.node->onExit();
    }
}

void Bone::cleanupDisplays() {
    for (Display& display : _displays) display.node->cleanup();
}

}  // namespace engine
