#pragma once

#include "Layer/DialogLayer.h"
#include "Scene/ParentScene.h"

namespace engine {
class Image;
class RenderTexture;
class Scene;
class Sprite;
class Texture2D;
}  // namespace engine

// The last scene: the dressed princess ("modelshow111.png" from the writable directory,
// as the dress scene drew her) on the show stage, with drifting hearts and twinkles.
// The photo button captures the stage without its buttons and exports it as a JPEG
// into the gallery's "Lumora" folder; a saved photo also joins the game's album, which
// the album button opens. Back asks before returning to dress-up; home asks before
// the title; more games opens the host's page.
class ShowModel : public ParentScene {
public:
    static constexpr char kSaveImageEnd[] = "saveImageEnd";
    static constexpr int kTagCharacter = 1;
    static constexpr int kTagLightShow = 41;
    // Her smile, a child of the character: it shows when she comes on and with each photo's
    // light show, then fades.
    static constexpr int kTagSmile = 42;
    static constexpr int kBackQuestion = DialogLayer::kGoBackQuestion;
    static constexpr float kSaveDelaySeconds = 0.1f;
    static constexpr float kSaveLockSeconds = 1.0f;

    // An engine scene holding a new ShowModel; null when it cannot be built. Auto-released.
    static engine::Scene* createScene();
    // Auto-released; null when it cannot be built.
    static ShowModel* create();

    bool init() override;
    // Puts the dressed character on the stage (read from disk each time) and starts
    // listening for "saveImageEnd".
    void onEnter() override;
    // Stops listening: nothing may call back into a scene that has left the screen.
    void onExit() override;

    // Shows or hides the scene's buttons (back, home, photo, more games, album).
    void showBtn(bool visible);
    // Captures the stage into the canvas (ignored while the menu is locked or a photo is
    // still being exported) and exports it 0.1 s later through savePhoto.
    void saveAction() override;
    // Reads the canvas back and exports it, into the gallery and the album, on the picture
    // writer's worker; once both are written (or failed) tells the player and posts
    // "saveImageEnd".
    void savePhoto(float dt);
    // Observer of "saveImageEnd": lets go of the canvas and the image.
    void saveOk(engine::Ref* sender);

    // The question about going back to dress-up, once.
    void showBackDialog();
    void backAction() override;
    void albumAction() override;
    // OK on the back question goes to dress-up.
    void dialogOk(int type) override;
    // The back key (code 6) acts like the back button.
    void onKeyReleasedCallBack(int keyCode, engine::Event* event) override;

    // The capture in progress; null before the first one and after its export.
    engine::RenderTexture* getCanvas() const { return _canvas; }
    engine::Image* getImage() const { return _image; }
    // The dressed character on the stage; null when her picture is missing.
    engine::Sprite* getCharacter() const { return _character; }

protected:
    ShowModel() = default;
    ~ShowModel() override;

private:
    void addStageEffects();
    // A camera flash over the stage, then the light show.
    void flash();
    // Bursts of hearts, twinkles and spinning stars over the stage for a moment.
    void lightShow();
    // Starts reading her picture, so it is decoded while the scene fades in.
    void loadCharacterPicture();
    void placeCharacter();
    // Her lips part in a smile after `delay` seconds, for a moment.
    void smile(float delay);
    void releaseCapture();
    // The export has ended: "saveImageEnd", and the capture goes.
    void photoDone();

    // What became of one photo's two copies, as each is known.
    struct PhotoOutcome {
        int waiting = 2;
        bool exported = false, inAlbum = false;
    };

    engine::RenderTexture* _canvas = nullptr;  // retained
    engine::Image* _image = nullptr;           // retained
    engine::Sprite* _character = nullptr;      // child
    // Her picture from the build until she is put on the stage; retained.
    engine::Texture2D* _characterPicture = nullptr;
    // From the read-back until the player is told: the camera waits.
    bool _exporting = false;
};
