#pragma once

#include <string>

#include "Layer/DialogLayer.h"
#include "Layer/RMPageViewDelegate.h"
#include "Scene/FaceExpression.h"
#include "Scene/ParentScene.h"
#include "Scribble/Scribble.h"
#include "engine/base/Map.h"
#include "engine/math/Geometry.h"

class DotLayer;
class ScribbleArmatureNode;
class ToolBar;

namespace engine {
class Armature;
class Event;
class Layer;
class ListView;
class Node;
class ParticleSystemQuad;
class Ref;
class RenderTexture;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

// The make-up scene. The chosen princess stands as the "KAVO1041_MAKE" armature over
// the table; the tools of table "toolbar" sit on sideways pages at the bottom, and the
// make-up box on the right slides in with the colours of the tool picked. Painting
// tools give their bone a canvas whose target is the colour picked: the held tool
// picture follows the finger and its tip reveals that colour where it passes. Other
// tools swap a bone's picture or place draggable decorations. Next and back walk the
// pages; leaving from the last page takes the make-up photo (the armature drawn into a
// render target that the play state keeps), and she smiles at her look as the scene fades
// to dress-up after 0.2 s.
//
// Set-up and pages live in Make.cpp, tools, colours and strokes in MakeTools.cpp, and
// paging, questions and leaving in MakeLeave.cpp.
class Make : public ParentScene, public RMPageViewDelegate {
public:
    // Tags: tool buttons tool id + 400, colour icons index + 700; a placed decoration
    // carries its tool's id.
    static constexpr int kToolTagBase = 400;
    static constexpr int kIconTagBase = 700;
    // Dialog kinds: reset the scene, choose another character, back to a new spa.
    static constexpr int kDialogReset = 3;
    static constexpr int kDialogChooseCharacter = 4;
    static constexpr int kDialogBackToSpa = DialogLayer::kGoBackQuestion;
    static constexpr char kBrushPicture[] = "pen/solid_brush_64.png";
    // The colour box's centre, right edge kept, shown and put away: shown, its 130-point
    // picture ends 5 points inside the screen's right edge.
    static constexpr float kBoxShownX = 570.f;
    static constexpr float kBoxHiddenX = 740.f;
    static constexpr float kBoxY = 530.f;

    // A new engine scene holding one Make; null when the scene cannot be built.
    static engine::Scene* scene();
    // Auto-released; null when the base scene cannot be set up.
    static Make* create();

    bool init() override;
    void onEnter() override;

    // Retained; a setter given the stored value does nothing.
    virtual engine::Sprite* getSelIcon() const { return _selIcon; }
    virtual void setSelIcon(engine::Sprite* icon);
    virtual engine::Sprite* getSelTool() const { return _selTool; }
    virtual void setSelTool(engine::Sprite* tool);
    virtual ToolBar* getSelToolBar() const { return _selToolBar; }
    virtual void setSelToolBar(ToolBar* toolBar);

    // Set-up (Make.cpp).
    void initModelWashing();
    // Bone `name` shows the model's own picture "make2/model/<modelId>/<name>.png".
    void addClothes(const std::string& name, int modelId);
    // Shows or hides the display of bone `name`; a missing bone changes nothing.
    void hideBone(const std::string& name, bool visible);
    void initPageView();
    void pageViewCallBack(RMPageView* view);
    // One tool page: (real design width, 295).
    engine::Size sizeForPerPage() override;
    void pageViewDidScroll(RMPageView* view) override {}
    // Forgets every canvas and unloads the armature export.
    void clearArm();

    // Tools and colours (MakeTools.cpp).
    void onToolClick(engine::Ref* sender);
    void toolAnimation(engine::Node* node);
    void resetToolBar();
    void resetSelTool();
    void refreshIconBar();
    void iconBarShow(bool show);
    void onIconClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Gives bone `bone` a canvas of the size of `picture`, or retargets the canvas it
    // has. `stamp` paints the whole picture once into a new canvas. A bone the armature
    // lacks, or a picture that cannot be loaded, makes no canvas.
    void initScribbleNode(const std::string& bone, const std::string& picture, Scribble::BrushType type,
                          bool stamp);
    void nodeBegan(const std::string& bone, Scribble::BrushType type);
    // Paints on the bone's canvas from `from` towards `to` (world points).
    void nodeMove(const std::string& bone, const engine::Vec2& from, const engine::Vec2& to);
    // The held tool picture's and the decorations' touch callbacks; the sender's user
    // object is the touch.
    void onToolTouchBegan(engine::Ref* sender);
    void onToolTouchMoved(engine::Ref* sender);
    void onToolTouchEnded(engine::Ref* sender);

    // Paging and leaving (MakeLeave.cpp).
    void backAction() override;
    void nextAction() override;
    void resetAction() override;
    void nextShow(float delay);
    void showChooseCharacterDialog();
    void onKeyReleasedCallBack(int keyCode, engine::Event* event) override;
    void dialogOk(int kind) override;

    // What the scene holds, for tests and benchmarks.
    int getSelectedToolId() const { return _selectedToolId; }
    int getSelectedIconIndex() const { return _selectedIconIndex; }
    const std::string& getCurrentColourPicture() const { return _currentColourPicture; }
    int getCurrentPage() const { return _currentPage; }
    int getPageCount() const { return _pageCount; }
    const engine::Vec2& getToolHome() const { return _toolHome; }
    engine::Layer* getModelLayer() const { return _modelLayer; }
    engine::Sprite* getMakeupBox() const { return _makeupBox; }
    engine::ListView* getIconList() const { return _iconList; }
    RMPageView* getPageView() const { return _pageView; }
    DotLayer* getDotLayer() const { return _dotLayer; }
    engine::Armature* getArmature() const { return _armature; }
    // Colour `index` of make-up area `area`: "make2/<area>/<princess>/<index>.png" where
    // the colour is drawn to her own eyes or lips, else the shared "make2/<area>/<index>.png".
    static std::string colourPicture(const std::string& area, int index);
    // Null when bone `bone` has no canvas.
    ScribbleArmatureNode* getCanvas(const std::string& bone) const { return _canvases.at(bone); }
    // The tool button of tool `id` on its page; null when there is none.
    engine::Sprite* getToolButton(int id) const;
    // Her face: still while a stroke is painted, "happy" once the look is done.
    const FaceExpression& getFace() const { return _face; }

protected:
    Make() = default;
    ~Make() override;

private:
    // MakeTools.cpp
    void dropHeldTool();
    bool isDecoration(const engine::Node* node) const;
    static engine::Touch* touchOf(engine::Ref* sender);
    void moveToTouch(engine::Node* node, const engine::Touch* touch) const;
    void showColourOnBone(const std::string& bone, const std::string& picture);
    void placeDecoration(const std::string& picture);
    // MakeLeave.cpp
    void takeMakeupPhoto();
    void showBoneForPhoto(const char* bone, int displayIndex);

    int _selectedToolId = 0;
    int _selectedIconIndex = 0;
    std::string _currentColourPicture;
    int _currentPage = 0;
    int _pageCount = 0;
    engine::Layer* _modelLayer = nullptr;  // child
    engine::Sprite* _selIcon = nullptr;    // retained
    engine::Sprite* _selTool = nullptr;    // retained (and a child of the scene while held)
    ToolBar* _selToolBar = nullptr;        // retained
    engine::Vec2 _toolHome;
    engine::Sprite* _makeupBox = nullptr;           // child
    engine::ListView* _iconList = nullptr;          // child of the box
    engine::Sprite* _table = nullptr;               // child
    engine::RenderTexture* _makeTexture = nullptr;  // owned by the play state once taken
    RMPageView* _pageView = nullptr;                // child
    DotLayer* _dotLayer = nullptr;                  // child
    engine::ParticleSystemQuad* _stars = nullptr;   // child
    std::string _armatureFile;
    engine::Armature* _armature = nullptr;  // child of the model layer
    engine::Map<std::string, ScribbleArmatureNode*> _canvases;
    FaceExpression _face;
    // True once leaving has begun: the photo is taken once, whatever is tapped later.
    bool _leaving = false;
};
