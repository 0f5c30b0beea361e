#pragma once

#include <set>
#include <string>

#include "Layer/DialogDelegate.h"
#include "Layer/RMPageViewDelegate.h"
#include "Scene/FaceExpression.h"
#include "Scene/ParentScene.h"
#include "engine/base/Map.h"
#include "engine/base/Vector.h"
#include "engine/math/Geometry.h"

class DotLayer;
class Operation;
class ScribbleArmatureNode;
class ToolBar;

namespace engine {
class Armature;
class Event;
class Layer;
class Node;
class ParticleSystemQuad;
class Ref;
class Scene;
class Sprite;
}  // namespace engine

// The face-care scene. The chosen princess stands as the "KAVO1041_SPA" armature behind
// the spa table; the tools of table toolbarspa sit on sideways pages at the bottom. A tool
// pulled up from its icon follows the finger as its held picture while its operations
// (table operationspa) act on the face: laying a picture along the path, wiping one off,
// trailing particles, or laying the eye and nose masks that a later tap peels off. Each
// painted bone keeps one canvas for the whole visit, so a later tool can wipe what an
// earlier one laid. Next and Back walk the pages, then leave for make-up or (after a
// question) the character choice.
//
// Set-up and navigation live in Spa.cpp, tool use in SpaTools.cpp and the effects written
// for particular tools (hair, drops, pores, masks) in SpaEffects.cpp.
class Spa : public ParentScene, public RMPageViewDelegate {
public:
    // A new engine scene holding one Spa; null when the scene cannot be built.
    static engine::Scene* scene();
    // Auto-released; null when the base scene cannot be set up.
    static Spa* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onKeyReleasedCallBack(int keyCode, engine::Event* event) override;
    void backAction() override;
    void nextAction() override;
    void resetAction() override;
    void dialogOk(int kind) override;

    // Retained; a setter given the stored value does nothing. No flow sets the icon.
    virtual engine::Sprite* getSelIcon() const { return _selIcon; }
    virtual void setSelIcon(engine::Sprite* icon);
    // The held picture of the tool in use (a child of the scene while it exists).
    virtual engine::Sprite* getSelTool() const { return _selTool; }
    virtual void setSelTool(engine::Sprite* tool);
    // The tool in use, after any uid link.
    virtual ToolBar* getSelToolBar() const { return _selToolBar; }
    virtual void setSelToolBar(ToolBar* toolBar);
    // One tool page: (real design width, 295).
    engine::Size sizeForPerPage() override;
    void pageViewDidScroll(RMPageView* view) override {}

    // Set-up steps, in the order the scene is built.
    void initModelWashing();
    // Shows the model's own picture "spa2/model/<modelId>/<bone>.png" on the bone.
    void addClothes(const std::string& boneName, int modelId);
    void initPageView();

    // Makes the tool row `id` the selected tool record. False, with one log line and the
    // record unchanged, when table toolbarspa has no such row.
    bool queryToolBar(int id);

    // The page view's page-change callback: dots follow, a new page drops the held tool.
    void pageViewCallBack(RMPageView* view);
    void showBackDialog();
    // Forgets every canvas and unloads the armature export.
    void clearArm();
    // Shows (true) or hides (false) the display of the armature's bone `boneName`; a
    // missing bone changes nothing.
    void hideBone(const std::string& boneName, bool visible);

    // The icons' drag callbacks: the sender is the icon, its user object the touch.
    void onToolTouchBegan(engine::Ref* sender);
    void onToolTouchMoved(engine::Ref* sender);
    void onToolTouchEnded(engine::Ref* sender);

    // Prepares the canvas of `boneName` with target `targetPath`; an existing canvas only
    // takes the new target. `preFill` paints the whole target once into a new canvas.
    void initScribbleNode(const std::string& boneName, const std::string& targetPath, int brushType,
                          bool preFill);
    // Starts a stroke on the bone's canvas with the round spa brush.
    void nodeBegan(const std::string& boneName, int brushType);
    // Paints (or wipes) one segment on the bone's canvas; world points.
    void nodeMove(const std::string& boneName, const engine::Vec2& point, const engine::Vec2& previousPoint);

    // A touch began on the scene at `point` (scene space): peels a laid mask there.
    void onSelect(const engine::Vec2& point);

    // What the scene holds, for tests and benchmarks.
    int getCurrentPage() const { return _currentPage; }
    int getPageCount() const { return _pageCount; }
    engine::Armature* getArmature() const { return _armature; }
    RMPageView* getPageView() const { return _pageView; }
    DotLayer* getDots() const { return _dots; }
    ScribbleArmatureNode* getCanvas(const std::string& boneName) const { return _canvases.at(boneName); }
    size_t getToolParticleCount() const { return _toolParticles.size(); }
    int getNoseMaskState() const { return _noseMaskState; }
    int getEyeMask1State() const { return _eyeMask1State; }
    int getEyeMask2State() const { return _eyeMask2State; }
    engine::Sprite* getNoseMaskSprite() const { return _noseMaskSprite; }

    // Tags of the scene's children that tests and scripts look for.
    static constexpr int kToolIconTagBase = 400;
    static constexpr int kPopupTag = 2000;
    // Dialog kinds: reset, choose another character.
    static constexpr int kDialogReset = 3;
    static constexpr int kDialogChooseCharacter = 4;
    // The sparkles of the celebration once every tool has been used.
    static constexpr int kTagCelebration = 2100;

    // True once every tool of every page has done its work on her face.
    bool hasCelebrated() const { return _celebrated; }
    // Her face: "happy" the first time each tool has done its work, "wince" when the nose
    // strip comes off; neutral and still while a tool is in use.
    const FaceExpression& getFace() const { return _face; }

    // The face bones and the pictures of their expressions: display 1 of each bone is
    // "spa2/model/<princess>/<bone>_happy.png", display 2 "..._wince.png".
    static constexpr const char* kFaceBones[] = {"eyes", "eyebrow", "lips"};
    static constexpr const char* kFaceExpressions[] = {"happy", "wince"};

protected:
    Spa() = default;
    ~Spa() override;

private:
    // Spa.cpp
    void placeOnScreen();
    void registerFaceTouch();
    void dropSelTool();
    // SpaTools.cpp
    engine::Sprite* findPageIcon(engine::Node* touchedIcon) const;
    engine::Vec2 toolPicturePoint(const engine::Vec2& touch) const;
    static engine::Vec2 paintPoint(const Operation* operation, const engine::Vec2& touch);
    void removeToolParticles();
    // SpaEffects.cpp
    engine::Node* boneDisplay(const std::string& boneName) const;
    engine::Node* activatedBoneDisplay(const std::string& boneName) const;
    void pressEffect(int toolId);
    void releaseEffect(int toolId);
    void placeMask(const Operation* operation, const engine::Vec2& touch);
    void peelEyeMask(int& state, const std::string& boneName, const engine::Vec2& designPoint);
    // SpaReward.cpp
    // Counts a tool that was moved over her face; the last one sets off the celebration.
    void noteToolUsed(int toolId);
    // Sparkles, confetti and a cheer; the next button starts to beat.
    void celebrate();

    int _currentPage = 0;
    int _pageCount = 0;
    engine::Layer* _modelLayer = nullptr;   // child
    engine::Armature* _armature = nullptr;  // child of the model layer
    std::string _armatureFile;
    engine::Sprite* _table = nullptr;  // child
    RMPageView* _pageView = nullptr;   // child
    DotLayer* _dots = nullptr;         // child

    engine::Sprite* _selTool = nullptr;  // retained
    ToolBar* _selToolBar = nullptr;      // retained
    engine::Sprite* _selIcon = nullptr;  // retained
    // True from a press that found its tool until its release: moves and releases of a
    // press that found nothing do nothing.
    bool _toolInUse = false;
    bool _faceTouchRegistered = false;
    // Whether the tool in use has moved since it was picked up.
    bool _toolMoved = false;
    std::set<int> _usedTools;
    int _toolCount = 0;
    bool _celebrated = false;
    engine::Vector<Operation*> _operations;
    std::string _currentTarget;
    engine::Map<std::string, ScribbleArmatureNode*> _canvases;
    FaceExpression _face;
    // One emitter per particle operation of the tool in use, in operation order; each is a
    // child of the scene until the release removes it.
    engine::Vector<engine::ParticleSystemQuad*> _toolParticles;

    engine::Rect _noseRect;
    engine::Rect _eyeRect2;
    engine::Rect _eyeRect1;
    int _noseMaskState = 0;
    int _eyeMask2State = 0;
    int _eyeMask1State = 0;
    engine::Sprite* _noseMaskSprite = nullptr;  // child while laid; it removes itself after its peel
    engine::Sprite* _eyeMaskSprite = nullptr;   // child
};
