#pragma once

#include <map>
#include <string>

#include "Db/Clothes.h"
#include "Layer/IconLayerDelegate.h"
#include "Scene/ParentScene.h"
#include "engine/base/Vector.h"

namespace engine {
class Armature;
class Layer;
class ListView;
class RenderTexture;
class Scene;
class Sprite;
}  // namespace engine

// The dress-up scene: the chosen princess as a model picture with her make-up photo laid
// on the head and the dress armature on top, whose bones wear the clothes, hair and
// accessories. The category buttons in a list at the right edge open the icon chooser;
// the chosen item goes on the category's bone (a dress takes off top and bottom, a top
// or a bottom takes off the dress). Next draws the dressed princess into
// "modelshow111.png" in the writable directory and goes to the show after 0.8 s; back
// returns to make-up; reset asks, then builds the scene anew.
class Dress : public ParentScene, public IconLayerDelegate {
public:
    static constexpr const char* kArmatureFile = "animation/KAVO1041_DRESS.ExportJson";
    static constexpr const char* kArmatureName = "KAVO1041_DRESS";
    static constexpr const char* kShowPicture = "modelshow111.png";
    static constexpr int kTagUp = 200;
    static constexpr int kTagDown = 201;
    static constexpr int kTagCategoryBase = 100;
    // Rows with an id from here on get no category button.
    static constexpr int kFirstHiddenId = 10;
    static constexpr int kDressId = 6;
    static constexpr int kTopId = 7;
    static constexpr int kBottomId = 8;
    static constexpr float kShowDelaySeconds = 0.8f;
    static constexpr float kVoiceDelaySeconds = 1.0f;

    // An engine scene holding a new Dress; null when it cannot be built. Auto-released.
    static engine::Scene* createScene();
    // Auto-released; null when the base scene cannot be set up. Missing pictures or a
    // missing armature are logged and leave those parts out.
    static Dress* create();

    bool init() override;
    // The first time only, the make-up photo goes onto the model's head.
    void onEnter() override;

    // The back key (code 6) goes back, except while a capture waits for the show.
    void onKeyReleasedCallBack(int keyCode, engine::Event* event) override;
    void backAction() override;
    void nextAction() override;
    void resetAction() override;
    void saveAction() override {}
    void dialogOk(int type) override;

    // From the icon chooser: puts item `index` of the play state's category on.
    void iconLayerBack(long index) override;

    // Hides the bones of the categories flagged hidden and gives her her own hair.
    void initModelDress();
    // Bone `name` shows the picture "dress/<name>/<index>.png"; a missing bone is skipped.
    void addClothes(const std::string& name, int index);
    // Bone `name` shows nothing; a missing bone is skipped.
    void hideBone(const std::string& name);
    void playManSound(float dt);
    void nextShow(float dt);
    // The up, down and category buttons' handler (complete taps only).
    void onDressClick(engine::Ref* sender, engine::Widget::TouchEventType type);

    // The category record a button tag stands for: the n-th row with an id below 10 for
    // tag 100 + n; null when there is none.
    Clothes* categoryForTag(int tag) const;

    // Owned by the scene; null when the armature could not be built.
    engine::Armature* getArmature() const { return _armature; }
    engine::Layer* getContainer() const { return _container; }
    engine::ListView* getCategoryList() const { return _categoryList; }
    // The make-up photo on the model; null until the scene has been on screen, or when
    // the play state holds no photo.
    engine::Sprite* getMakeupFace() const { return _makeupFace; }
    int getTopIndex() const { return _topIndex; }
    int getBottomIndex() const { return _bottomIndex; }
    // Stops her idle sway and breathing and stands her straight (the capture does it first).
    void holdStill();
    // True from a capture until the scene changes to the show.
    bool isCapturePending() const { return _capturePending; }
    // The canvas of a capture that waits for the show; null otherwise.
    engine::RenderTexture* getCanvas() const { return _canvas; }

protected:
    Dress() = default;
    ~Dress() override;

private:
    void addCategoryList();
    // Makes the stage the doll's layer lies on, and lays the background out with it.
    void keepStageAboveStrip();
    void placeMakeupFace();
    // One category item up (towards the first) or down (towards the last).
    void scrollCategories(bool towardsFirst);
    // Draws the container into the canvas and has the show picture written; a picture
    // that could not be written is logged when that is known.
    void captureShowPicture();
    static void logShowPictureNotWritten();
    void forgetArmatureFile();
    // Her idle sway and breathing, from the first time the scene is shown.
    void startIdle();
    // Closes the item strip; false when none was open.
    bool closeChooser();
    // The item bone `name` shows (-1: none).
    int wornItem(const std::string& name) const;

    bool _makeupPlaced = false;
    std::string _armatureFile = kArmatureFile;
    // The item each bone shows, by bone name (-1: none); the chooser rings it.
    std::map<std::string, int> _worn;
    int _topIndex = 0;
    int _bottomIndex = 0;
    engine::Sprite* _model = nullptr;           // child of the container
    engine::Armature* _armature = nullptr;      // child of the container
    engine::Node* _stage = nullptr;             // child: the container's parent
    engine::Layer* _container = nullptr;        // child of the stage
    engine::ListView* _categoryList = nullptr;  // child
    engine::Vector<Clothes*> _categories;
    engine::RenderTexture* _canvas = nullptr;        // retained from capture to the scene change
    engine::Sprite* _makeupFace = nullptr;           // child of the container
    engine::RenderTexture* _makeupShrunk = nullptr;  // retained: the picture _makeupFace shows
    bool _capturePending = false;
};
