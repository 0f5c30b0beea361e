/*
 * Builds a tree of bones from loaded export data and draws each bone's current display between the
 * node's own negative-z children and its other children. On each update the animation writes tween
 * offsets into the bones, and updateBoneTransforms turns them into transforms. visit then pushes
 * opacity, colour and position into the displays and draws them. The bone list stays in export
 * order, because both the transforms and the animation's per-bone arrays depend on it.
 */
#include "engine/armature/Armature.h"

#include <algorithm>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Scales one alpha by another, rounded to nearest: 128 and 128 give (16384 + 127) / 255 = 64.
// Clamping b keeps the result within a byte, so an alpha of 300 leaves a unchanged.
uint8_t multiply(uint8_t a, int b) {
    return static_cast<uint8_t>((a * std::clamp(b, 0, 255) + 127) / 255);
}

}  // namespace

Armature* Armature::create(const std::string& name) {
    auto* armature = new Armature();
    return finishCreate(armature, armature->initWithName(name));
}

Armature::~Armature() {
    releaseAndNull(_animation);
}

bool Armature::initWithName(const std::string& name) {
    _data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!_data) {
        logError("ARMATURE: no armature named \"%s\" is loaded (add its export file first)", name.c_str());
        return false;
    }
    if (!Node::init()) return false;
    setName(name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // A parent is found only if it is already in _boneDic, so this relies on the data listing
    // parents before children. Each bone receives a pointer into _data, which the armature holds
    // through its shared pointer.
    for (const BoneData& data : _data->bones) {
        Bone* bone = Bone::create(this, &data);
        if (!data.parentName.empty()) bone->setParentBone(_boneDic.at(data.parentName));
        _bones.pushBack(bone);
        _boneDic.insert(data.name, bone);
    }
    _animation = ArmatureAnimation::create(this);
    // create returns an auto-released object; this reference is the one the destructor gives back.
    _animation->retain();
    updateBoneTransforms();
    scheduleUpdate();
    return true;
}

void Armature::updateBoneTransforms() {
    // Two passes: all bone transforms are brought up to date first, parents ahead of children, and
    // only then are displays placed from them.
    for (Bone* bone : _bones) bone->updateTransform();
    for (Bone* bone : _bones) bone->placeDisplay();
}

void Armature::update(float dt) {
    _animation->update(dt);
}

const std::vector<Bone*>& Armature::drawOrder() {
    if (_orderDirty) {
        _drawOrder.assign(_bones.begin(), _bones.end());
        // Sorts a copy, leaving _bones in export order. The stable sort keeps that order among
        // bones of equal z, so z values 1, 0, 1 draw as second, first, third.
        std::stable_sort(_drawOrder.begin(), _drawOrder.end(), [](const Bone* l, const Bone* r) {
            return l->getLocalZOrder() < r->getLocalZOrder();
        });
        _orderDirty = false;
    }
    return _drawOrder;
}

void Armature::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!isVisible() || getDisplayedOpacity() == 0) return;
    const AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    sortAllChildren();
    const auto& children = getChildren().raw();
    size_t i = 0;
    // The children are sorted by z, so i stops at the first one that belongs in front of the
    // bones; the last loop resumes from there.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        children[i]->visit(renderer, world, true);
    for (Bone* bone : drawOrder()) {
        Node* display = bone->getDisplayRenderNode();
        if (!display || !bone->isVisible()) continue;
        // Set every frame: the display's own opacity setter (a fade on it) resets what
        // the armature gave it.
        display->updateDisplayedOpacity(multiply(getDisplayedOpacity(), bone->getTweenAlpha()));
        display->updateDisplayedColor(getDisplayedColor());
        bone->placeDisplay();
        display->visit(renderer, world, true);
    }
    for (; i < children.size(); ++i) children[i]->visit(renderer, world, true);
}

Rect Armature::getBoundingBox() const {
    const AffineTransform toParent = getNodeToParentTransform();
    bool any = false;
    Rect box;
    for (Bone* bone : _bones) {
        Node* display = bone->getDisplayRenderNode();
        if (!display || !bone->isVisible() || !display->isVisible()) continue;
        const Size& size = display->getContentSize();
        if (size.width <= 0.f || size.height <= 0.f) continue;
        bone->placeDisplay();
        // Maps the display's content rectangle into armature space and then into the parent's
        // space.
        Rect r = toParent.concat(display->getNodeToParentTransform())
                     .applyToRect(Rect(0.f, 0.f, size.width, size.height));
        // The first rectangle is taken as it is; joining it with the default box could stretch the
        // result towards the origin.
        box = any ? box.unionWith(r) : r;
        any = true;
    }
    return any ? box : Rect(getPosition(), Size());
}

void Armature::onExit() {
    // Displays are reached through their bones, so exit and cleanup are passed to them here,
    // before Node handles its own part.
    for (Bone* bone : _bones) bone->exitDisplays();
    Node::onExit();
}

void Armature::cleanup() {
    for (Bone* bone : _bones) bone->cleanupDisplays();
    Node::cleanup();
}

}  // namespace engine
