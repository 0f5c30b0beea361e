#pragma once

#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/base/Ref.h"
#include "engine/math/AffineTransform.h"

namespace engine {

class Armature;
class Node;

// One bone of an armature: a place in the bone tree, a pose (the rest transform of the
// export with the current movement's offset), a drawing order, and a list of displays of
// which it shows at most one.
//
// Displays are nodes owned by the bone, not children in the scene graph: the armature
// draws the current display of every visible bone in bone order. A display is drawn with
// its own transform (position, rotation, scale, anchor) taken in bone space, then the
// bone's armature transform, then the armature's world transform; the armature fixes the
// display's node-to-parent transform to bone-to-armature × own transform before drawing,
// so the display's own transform chain ends at the armature. Picture displays are sprites
// centred on their skin position with the skin's turn and scale.
class Bone : public Ref {
public:
    // A bone of `armature` (not retained) built from `data` (which must outlive it). Its
    // display list holds a sprite for each picture of the data; it shows display 0.
    // Auto-released.
    static Bone* create(Armature* armature, const BoneData* data);
    ~Bone() override;

    const std::string& getName() const { return _data->name; }
    // The export data of this bone; never null.
    const BoneData* getBoneData() const { return _data; }
    // Null once the armature is gone (for whoever kept the bone longer).
    Armature* getArmature() const { return _armature; }
    void detachArmature() { _armature = nullptr; }
    // Null for a root bone.
    Bone* getParentBone() const { return _parent; }
    void setParentBone(Bone* parent) { _parent = parent; }

    // Drawing order among the armature's bones: lower first, ties in export order.
    int getLocalZOrder() const { return _zOrder; }

    // Whether the bone's display is drawn. Bones below it are not affected.
    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // Puts a picture display at `index`: replaces the display there, or is appended when
    // `index` is negative or past the end. The picture resolves through the search paths;
    // a missing picture is logged and leaves an empty sprite, whose frame can still be set.
    void addDisplay(const std::string& picture, int index);
    // Puts `node` (retained) at `index` the same way. A null node is logged and ignored.
    // When `index` is the display shown, `node` is shown from now on.
    void addDisplay(Node* node, int index);
    void removeDisplay(int index);
    // Shows display `index`, or nothing for -1. An index outside the list is logged and
    // changes nothing. Without `force`, asking for the display already shown does nothing.
    void changeDisplayWithIndex(int index, bool force);
    // Shows the first display whose picture path, or node name, is `name`; logged when none.
    void changeDisplayWithName(const std::string& name, bool force);
    // -1 when nothing is shown.
    int getDisplayIndex() const { return _displayIndex; }
    int getDisplayCount() const { return static_cast<int>(_displays.size()); }
    // The node of the display shown; null when none. Owned by the bone.
    Node* getDisplayRenderNode() const;
    // The node of display `index`; null when out of range. Owned by the bone.
    Node* getDisplayNode(int index) const;

    // While set, movements leave this bone alone: it keeps its pose and display.
    void setIgnoreMovementBoneData(bool ignore) { _ignoreMovement = ignore; }
    bool getIgnoreMovementBoneData() const { return _ignoreMovement; }

    // The movement's offset from the rest pose (identity when no movement moves the bone),
    // and the local transform record it gives (rest with the offset applied).
    void setTweenOffset(const BaseData& offset) { _offset = offset; }
    const BaseData& getTweenOffset() const { return _offset; }
    BaseData getLocalData() const;
    // Opacity 0..255 the movement gives the display.
    int getTweenAlpha() const { return _offset.a; }

    // Bone space to armature space, as of the armature's last transform update.
    const AffineTransform& getNodeToArmatureTransform() const { return _toArmature; }
    // Bone space to world space (through the armature's node-to-world transform).
    AffineTransform getNodeToWorldTransform() const;
    // Recomputes the armature transform from the pose and the parent's armature transform
    // (the parent must be up to date).
    void updateTransform();
    // Fixes the shown display's node-to-parent transform to bone-to-armature × its own.
    void placeDisplay();

    // Display nodes that entered the screen (the game may run actions on them) leave it
    // with the armature, and their actions stop on cleanup.
    void exitDisplays();
    void cleanupDisplays();

private:
    struct Display {
        Node* node = nullptr;  // retained
        std::string name;      // picture path, or empty for a node display
    };

    Bone(Armature* armature, const BoneData* data);
    void putDisplay(Node* node, const std::string& name, int index);

    Armature* _armature;
    const BoneData* _data;
    Bone* _parent = nullptr;
    std::vector<Display> _displays;
    int _displayIndex = -1;
    int _zOrder = 0;
    bool _visible = true;
    bool _ignoreMovement = false;
    BaseData _offset;
    AffineTransform _toArmature;
};

}  // namespace engine
