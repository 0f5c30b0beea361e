#pragma once

#include <string>
#include <vector>

#include "Scene/ParentScene.h"
#include "engine/ui/PageView.h"

class DotLayer;

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

// The saved photos of "dressphoto", newest first, two to a page (left frame tilted
// one way, right frame the other) on a sideways page view with page dots. The edit
// button shows a delete button on every photo; a delete asks first, removes the row
// and its picture together and rebuilds the pages. Back (the back key) goes to the
// spa; home asks before the title.
class AlbumScene : public ParentScene {
public:
    static constexpr int kTagEdit = 113;
    static constexpr int kTagDeleteLeft = 101;
    static constexpr int kTagDeleteRight = 102;
    static constexpr int kDeleteQuestion = 5;
    static constexpr float kRefreshDelaySeconds = 0.1f;

    // An engine scene holding a new AlbumScene; null when it cannot be built. Auto-released.
    static engine::Scene* createScene();
    // Auto-released; null when it cannot be built.
    static AlbumScene* create();

    bool init() override;
    void onEnter() override;

    // Makes a page for every two photos of the database and fills the page in view and
    // its neighbours (frames, pictures, delete buttons); the others are filled as the
    // view comes near them.
    void initPageView();
    // Removes all pages and builds them again, staying on the page shown before (or
    // the last page, when that one is gone).
    void refreshPageView(float dt);
    // The edit button and every delete button.
    void onAlbumBtn(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Keeps the dots on the page shown.
    void pageViewEvent(engine::Ref* sender, engine::PageView::EventType type);

    // OK on the delete question removes the selected photo.
    void dialogOk(int type) override;
    void backAction() override;
    // The back key (code 6) leaves for the spa.
    void onKeyReleasedCallBack(int keyCode, engine::Event* event) override;

    int getPageCount() const { return _pageCount; }
    bool isEditMode() const { return _editMode; }
    int getSelectedPhotoId() const { return _selectedPhotoId; }
    engine::PageView* getPageView() const { return _pageView; }
    DotLayer* getDots() const { return _dots; }

    // The part of a photo of `size` the frame shows: a portrait capture loses equal
    // strips at top and bottom (a 640 x 960 one shows (0, 58, 640, 844)), never more
    // than 640 : 844 of it, so every photo fits its frame; a squarer one shows whole.
    static engine::Rect cropFor(const engine::Size& size);

protected:
    AlbumScene() = default;

private:
    // A photo's place on a page.
    struct PendingSlot {
        int photoId;
        std::string name;
        engine::Vec2 designPoint;
        float rotation;
        int deleteTag;
    };

    // One photo in its frame, with its picture and its delete button.
    void addPhotoSlot(engine::Node* panel, const PendingSlot& slot);
    // Fills page `page` and its neighbours and empties every other page: a page the view
    // has left holds no pictures, so a large album, leafed through, holds two or three
    // pages of photos, not all it has shown.
    void fillPagesNear(int page);
    // Takes the photos off page `p` and their pictures out of the texture cache.
    void emptyPage(int p);
    // The picture of a photo at `at` on `panel`; an empty frame (logged) when it cannot
    // be shown.
    static void addPicture(engine::Node* panel, const PendingSlot& slot, const engine::Vec2& at);

    int _pageCount = 0;
    bool _editMode = false;
    int _selectedPhotoId = 0;
    engine::PageView* _pageView = nullptr;                // child
    DotLayer* _dots = nullptr;                            // child
    std::vector<std::vector<PendingSlot>> _pendingPages;  // by page
    std::vector<bool> _filledPages;                       // by page
};
