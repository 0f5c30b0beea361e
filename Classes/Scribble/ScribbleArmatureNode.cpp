/*
 * Puts a paintable canvas in place of a bone's picture. createOnBone loads the picture, sizes the
 * canvas by it, sets target and brush, hands the canvas to the bone as display 0 and names the
 * bone last. World points pass through positionInArmature before the base class paints them. Once
 * _bone is set, the placement calls end in updateArmatureTransform, which combines the bone's
 * current transform with the stored _skinTransform.
 */
#include "Scribble/ScribbleArmatureNode.h"

#include "Scribble/ScribbleAssert.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

using engine::Vec2;

namespace {
const char* const kFile = "Classes/Scribble/ScribbleArmatureNode";
// Radians to degrees, as the export's skews are turned into node rotation skews.
constexpr float kDegrees = 57.29578f;
}  // namespace

ScribbleArmatureNode* ScribbleArmatureNode::create(const engine::Size& size) {
    auto* node = new ScribbleArmatureNode();
    return engine::finishCreate(node, node->initWithSize(size));
}

ScribbleArmatureNode* ScribbleArmatureNode::createOnBone(engine::Armature* armature,
                                                         const std::string& boneName,
                                                         const std::string& targetPath,
                                                         Scribble::BrushType type, bool preFill) {
    engine::Bone* bone = armature ? armature->getBone(boneName) : nullptr;
    if (!bone) return nullptr;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(targetPath);
    if (!texture) {
        engine::logError("CANVAS: no target picture %s; bone %s gets no canvas", targetPath.c_str(),
                         boneName.c_str());
        return nullptr;
    }
    ScribbleArmatureNode* canvas = create(texture->getContentSize());
    if (!canvas) return nullptr;
    canvas->useTarget(targetPath);
    canvas->useBrush(targetPath, type);
    // The canvas claims no touches until a caller enables it.
    canvas->disable();
    canvas->setArmaturePosition(armature->getPosition());
    canvas->antiAliasing();
    bone->addDisplay(canvas, 0);
    bone->changeDisplayWithIndex(0, true);
    // Painting at the armature's own position subtracts to (0, 0): with the armature at (300,
    // 200), the point (300, 200) gives (0, 0). The brush is the picture that sized the canvas, so
    // a single dab there fills it.
    if (preFill) {
        canvas->useBrush(targetPath, Scribble::Paint);
        canvas->paint(armature->getPosition());
    }
    canvas->setBone(bone);
    return canvas;
}

bool ScribbleArmatureNode::initWithSize(const engine::Size& size) {
    if (!ScribbleTouchNode::initWithSize(size)) return false;
    // The tools and the scene under the face must still get the touches.
    getTouchListener()->setSwallowTouches(false);
    return true;
}

Vec2 ScribbleArmatureNode::positionInArmature(const Vec2& point) const {
    return point - _armaturePosition;
}

// Touch handling and direct callers both arrive here through the virtual call, so the shift is
// applied once, in these overrides. The base call is qualified because a plain paint() would come
// straight back here.
void ScribbleArmatureNode::paint(const Vec2& point) {
    ScribbleNode::paint(positionInArmature(point));
}

void ScribbleArmatureNode::paint(const Vec2& from, const Vec2& to) {
    ScribbleNode::paint(positionInArmature(from), positionInArmature(to));
}

void ScribbleArmatureNode::paint(const std::vector<Vec2>& points) {
    std::vector<Vec2> inArmature;
    inArmature.reserve(points.size());
    for (const Vec2& p : points) inArmature.push_back(positionInArmature(p));
    ScribbleNode::paint(inArmature);
}

// The setters build the skin's own matrix, which is saved in _skinTransform before
// updateArmatureTransform overwrites the node's matrix with the combined one. Saving it any later
// would store the bone's movement as part of the skin.
void ScribbleArmatureNode::setSkinData(const engine::BaseData& data) {
    _skinData = data;
    setScale(data.scaleX, data.scaleY);
    setRotationSkewX(data.skewX * kDegrees);
    // The y skew changes sign as well as unit: a record with both skews at 0.5 gives about 28.6
    // degrees for x and -28.6 for y.
    setRotationSkewY(-data.skewY * kDegrees);
    setPosition(data.x, data.y);
    // The rotation skew setters always rebuild the transform from the properties.
    _skinTransform = Node::getNodeToParentTransform();
    updateArmatureTransform();
}

void ScribbleArmatureNode::setBone(engine::Bone* bone) {
    SCRIBBLE_ASSERT(bone, "bone can not be null", kFile);
    if (!bone) return;
    // Stored before the skin is read, since setSkinData ends in updateArmatureTransform, which
    // does nothing without a bone. If the armature, the bone's data or a sprite display 0 is
    // absent, _skinTransform stays as it was.
    _bone = bone;
    engine::Armature* armature = bone->getArmature();
    const engine::BoneData* data =
        armature ? armature->getArmatureData()->getBoneData(bone->getName()) : nullptr;
    const engine::DisplayData* display = data ? data->getDisplayData(0) : nullptr;
    if (display && display->type == engine::DisplayType::Sprite) setSkinData(display->skinData);
}

void ScribbleArmatureNode::updateArmatureTransform() {
    SCRIBBLE_ASSERT(_bone, "bone can not be null", kFile);
    if (!_bone) return;
    // The skin transform applies first, then the bone's. The call names Node explicitly because
    // the override below calls this method, and an unqualified call would recurse without end.
    Node::setNodeToParentTransform(_bone->getNodeToArmatureTransform().concat(_skinTransform));
}

void ScribbleArmatureNode::setNodeToParentTransform(const engine::AffineTransform& transform) {
    // Scenes show the canvas on its bone before they name the bone; until then the
    // armature's own placement stands.
    if (!_bone) {
        Node::setNodeToParentTransform(transform);
        return;
    }
    // The given matrix is dropped; the call only serves as the moment to read the bone's transform
    // afresh.
    updateArmatureTransform();
}
