#pragma once

#include <string>
#include <vector>

#include "Scribble/ScribbleTouchNode.h"
#include "engine/armature/ArmatureData.h"
#include "engine/math/AffineTransform.h"

namespace engine {
class Armature;
class Bone;
}  // namespace engine

// A touch canvas that stands in for a bone's picture in an armature: the bone shows it
// as a display, it sits on the bone where the bone's first picture sits in the export
// (position, skews, scales), follows the bone as the armature moves, and paints world
// points after making them relative to the armature. Touches reach it unswallowed.
//
// Made by create() and handed to the bone with Bone::addDisplay, which holds it from then
// on; give it its bone last, with setBone. The canvas keeps a plain pointer to the bone
// that displays it.
class ScribbleArmatureNode : public ScribbleTouchNode {
public:
    // As ScribbleNode::create. Auto-released; null on failure.
    static ScribbleArmatureNode* create(const engine::Size& size);

    // A canvas as big as the picture `targetPath`, shown as display 0 of the bone
    // `boneName` of `armature` and following it, painting that picture with `type`;
    // with `preFill` the whole picture is painted at once. Null when the armature has
    // no such bone, or (logged) when the picture cannot be loaded. Held by the bone.
    static ScribbleArmatureNode* createOnBone(engine::Armature* armature, const std::string& boneName,
                                              const std::string& targetPath, Scribble::BrushType type,
                                              bool preFill);

    bool initWithSize(const engine::Size& size) override;

    // The armature's world position, set once by the scene.
    void setArmaturePosition(const engine::Vec2& position) { _armaturePosition = position; }
    const engine::Vec2& getArmaturePosition() const { return _armaturePosition; }
    // `point` minus the armature position: a world point in armature space, as long as
    // the armature is neither scaled nor rotated.
    engine::Vec2 positionInArmature(const engine::Vec2& point) const;

    // World points, made relative to the armature, then painted.
    void paint(const engine::Vec2& point) override;
    void paint(const engine::Vec2& from, const engine::Vec2& to) override;
    void paint(const std::vector<engine::Vec2>& points) override;

    // Places the canvas on the bone by the skin record: scales, rotation skews (radians
    // in the record, degrees on the node), position; then follows the bone.
    virtual void setSkinData(const engine::BaseData& data);
    virtual const engine::BaseData& getSkinData() const { return _skinData; }
    // The bone whose display this canvas is; its first export picture gives the skin
    // record when that display is a picture. Null is reported and ignored.
    virtual void setBone(engine::Bone* bone);
    virtual engine::Bone* getBone() const { return _bone; }

    // The node's transform := the bone's armature transform after the skin transform.
    // Without a bone: reported, nothing changes.
    void updateArmatureTransform();
    // The armature places its displays through here; once the canvas has its bone it
    // takes its place from the bone and skin instead of the matrix it is given.
    void setNodeToParentTransform(const engine::AffineTransform& transform) override;

protected:
    ScribbleArmatureNode() = default;

private:
    engine::Vec2 _armaturePosition;
    engine::BaseData _skinData;
    engine::Bone* _bone = nullptr;
    engine::AffineTransform _skinTransform;
};
