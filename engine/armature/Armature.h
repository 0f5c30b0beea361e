#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/base/Map.h"
#include "engine/base/Vector.h"
#include "engine/nodes/Node.h"

namespace engine {

class ArmatureAnimation;
class Bone;

// A skeletal armature on screen: the bones of one armature of a loaded export file, each
// showing one display, posed by its ArmatureAnimation. The armature advances on the
// scheduler (its update runs every frame while it is on screen), so under the fixed clock
// every run poses it the same way. Its colour and opacity reach every display.
class Armature : public Node {
public:
    // The armature `name` of the export files loaded into ArmatureDataManager, in its rest
    // pose, every bone showing display 0, no movement playing. Auto-released; null, after
    // one "ARMATURE: ..." log line, when no loaded file holds `name`.
    static Armature* create(const std::string& name);
    ~Armature() override;

    // Never null for a created armature. The data lives as long as the armature.
    const ArmatureData* getArmatureData() const { return _data.get(); }
    // Owned by the armature.
    ArmatureAnimation* getAnimation() const { return _animation; }
    // Null when the armature has no bone `name`. Owned by the armature.
    Bone* getBone(const std::string& name) const { return _boneDic.at(name); }
    const Map<std::string, Bone*>& getBoneDic() const { return _boneDic; }
    // Every bone, parents before children (the export's order).
    const Vector<Bone*>& getBones() const { return _bones; }

    // The smallest box, in the parent's space, around the shown displays of the visible
    // bones; an empty box at the armature's position when nothing is shown. (Node's own
    // version, reached through a Node pointer, sees only the armature's empty content size.)
    Rect getBoundingBox() const;

    // Recomputes every bone's armature transform from its pose.
    void updateBoneTransforms();

    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;
    void onExit() override;
    void cleanup() override;

protected:
    Armature() = default;
    bool initWithName(const std::string& name);

private:
    const std::vector<Bone*>& drawOrder();

    std::shared_ptr<const ArmatureData> _data;
    ArmatureAnimation* _animation = nullptr;
    Vector<Bone*> _bones;
    Map<std::string, Bone*> _boneDic;
    std::vector<Bone*> _drawOrder;
    bool _orderDirty = true;
};

}  // namespace engine
