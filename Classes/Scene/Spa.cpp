/*
 * Builds the spa scene and handles moving between its tool pages and out of it. init fixes the
 * page count first, because the page view and the dots are both laid out from it, then loads the
 * armature before the steps that dress its bones. onEnter positions the controls and hooks up the
 * tap that reaches onSelect. A page can change by a swipe, reported through pageViewCallBack, or
 * by Back and Next; both routes update _currentPage and drop the held tool. Moving on to make-up
 * and accepting a dialog both run clearArm, which empties the canvases and unloads the armature
 * file.
 */
#include "Scene/Spa.h"

#include "Db/BoneAnimation.h"
#include "Db/DataManager.h"
#include "Db/Operation.h"
#include "Db/SqlText.h"
#include "Db/ToolBar.h"
#include "Layer/DialogLayer.h"
#include "Layer/DotLayer.h"
#include "Layer/RMPageView.h"
#include "Scribble/ScribbleArmatureNode.h"
#include "Utils/ButtonSprite2.h"
#include "Utils/ControlManager.h"
#include "Utils/MyAdManager.h"
#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/nodes/EventDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Layout.h"

namespace {

constexpr char kArmatureFile[] = "animation/KAVO1041_SPA.ExportJson";
constexpr char kArmatureName[] = "KAVO1041_SPA";
constexpr float kPageViewHeight = 295.f;
constexpr float kPageHeight = 300.f;
constexpr int kPageViewZ = 20;
constexpr int kBackKey = 6;
// More tool pages than any content needs: a damaged page number must not lay out (and
// query) a page for every number up to it.
constexpr int kMaxPages = 20;

// The format must take the number first and the string second, as in "spa2/model/%d/%s". A result
// longer than 255 characters is cut off.
std::string formatted(const char* format, int number, const std::string& name) {
    char text[256];
    std::snprintf(text, sizeof text, format, number, name.c_str());
    return text;
}

}  // namespace

engine::Scene* Spa::scene() {
    return inNewScene(create());
}

Spa* Spa::create() {
    auto* spa = new Spa();
    return engine::finishCreate(spa, spa->init());
}

// Only these three members hold a reference of their own; the table, page view and dots are held
// as children of the scene.
Spa::~Spa() {
    engine::releaseAndNull(_selTool);
    engine::releaseAndNull(_selIcon);
    engine::releaseAndNull(_selToolBar);
}

bool Spa::init() {
    if (!ParentScene::init()) return false;
    setName("Spa");
    _currentPage = 0;
    _noseMaskState = _eyeMask1State = _eyeMask2State = 0;
    _pageCount = DataManager::getInstance()->count(SqlText::kMaxPageToolbarSpa);
    if (_pageCount < 0 || _pageCount > kMaxPages) {
        engine::logError("SPA: %d tool pages is out of range; laying out %d", _pageCount,
                         _pageCount < 0 ? 0 : kMaxPages);
        // Both the page loop and the dots read this value, so it is clamped before either is
        // built: 500 becomes 20 and -1 becomes 0.
        _pageCount = _pageCount < 0 ? 0 : kMaxPages;
    }

    initLoadBg("bg/bg_spa.jpg");
    addBelowCloseUp("spa/towel_below.png");
    addHairBelowCloseUp(UserManager::getInstance()->getModelid());

    _modelLayer = engine::Layer::create();
    addChild(_modelLayer);

    _armatureFile = kArmatureFile;
    // The export has to be loaded before the next line, which looks the armature up by name in
    // that data.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(_armatureFile);
    _armature = engine::Armature::create(kArmatureName);
    if (_armature) {
        ZRVisibleRect::setPosition(_armature, engine::Vec2(320.f, 480.f));
        _modelLayer->addChild(_armature);
        _armature->getAnimation()->playWithIndex(0);
        _face.attach(_armature);
    } else {
        engine::logError("SPA: the armature %s cannot be built; the princess is missing", kArmatureName);
    }
    initModelWashing();

    // Positions are in design points and converted for the screen. placeMask and onSelect test
    // touches against these areas. _eyeRect2 is the left one, x from 216 to 273, and _eyeRect1 the
    // right one, x from 389 to 446.
    _noseRect = ZRVisibleRect::getRect(289.f, 531.f, 63.f, 40.f);
    _eyeRect2 = ZRVisibleRect::getRect(216.f, 622.f, 57.f, 47.f);
    _eyeRect1 = ZRVisibleRect::getRect(389.f, 619.f, 57.f, 41.f);

    _table = engine::Sprite::create("spa/table.png");
    if (_table) addChild(_table);

    _pageView = RMPageView::create(engine::Size(_realDesignSize.width, kPageViewHeight), this);
    if (_pageView) {
        _pageView->setDirection(engine::ScrollView::Direction::HORIZONTAL);
        initPageView();
        // Without clipping, an icon taller than the 295-point view is still drawn in full.
        _pageView->setClippingEnabled(false);
        _pageView->onPageChanged = [this](RMPageView* view) { pageViewCallBack(view); };
        addChild(_pageView, kPageViewZ);
    }

    _dots = DotLayer::create();
    if (_dots) {
        _dots->refreshPage(_pageCount);
        addChild(_dots);
    }

    addLeftBar(1);
    addRightBar(1);
    engine::AudioEngine::getInstance()->playBackgroundMusic("spa.mp3", true);
    return true;
}

void Spa::onEnter() {
    ParentScene::onEnter();
    // Frames go before textures, since a cached frame can keep its texture in use.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    enableMenu();
    MyAdManager::getInstance()->showBannerAd();
    placeOnScreen();
    registerFaceTouch();
}

void Spa::onExit() {
    // The emitters of a drag cut short by leaving are children of the scene and go with
    // it; only the list still holds them.
    _toolParticles.clear();
    _toolInUse = false;
    ParentScene::onExit();
}

void Spa::placeOnScreen() {
    ZRVisibleRect::setPosition(_table, engine::Vec2(_designSize.width / 2.f, -20.f), ScreenEdge::Bottom);
    ZRVisibleRect::setPosition(_pageView, engine::Vec2(0.f, 30.f), ScreenEdge::Bottom | ScreenEdge::Left);
    ZRVisibleRect::setPosition(_dots, engine::Vec2(280.f, 10.f), ScreenEdge::Bottom);
}

void Spa::registerFaceTouch() {
    // Once per scene, however often it comes on screen.
    if (_faceTouchRegistered) return;
    _faceTouchRegistered = true;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // The touch is converted to scene space because the mask areas are kept in it. Returning
        // true claims the touch even where there is no mask to peel.
        onSelect(convertToNodeSpace(touch->getLocation()));
        return true;
    };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Spa::setSelIcon(engine::Sprite* icon) {
    engine::assignRetained(_selIcon, icon);
}

void Spa::setSelTool(engine::Sprite* tool) {
    engine::assignRetained(_selTool, tool);
}

void Spa::setSelToolBar(ToolBar* toolBar) {
    engine::assignRetained(_selToolBar, toolBar);
}

engine::Size Spa::sizeForPerPage() {
    return engine::Size(ZRVisibleRect::getRealDesignSize().width, kPageViewHeight);
}

void Spa::initModelWashing() {
    engine::Vector<BoneAnimation*> bones =
        DataManager::getInstance()->queryBoneAnimation(SqlText::kSelectSpa);
    int modelId = UserManager::getInstance()->getModelid();
    for (BoneAnimation* record : bones) {
        // Dressing comes before hiding because addClothes makes the display visible; a record with
        // both flags therefore ends up dressed but hidden.
        if (record->getIsInitShow() == 1) addClothes(record->getName(), modelId);
        if (record->getIsHide() == 1) hideBone(record->getName(), false);
    }
    for (const char* boneName : kFaceBones) {
        engine::Bone* bone = _armature ? _armature->getBone(boneName) : nullptr;
        if (!bone) continue;
        // Index 0 stays the bone's ordinary picture, so expressions start at 1 for each bone. For
        // model 3, "eyes" gets "spa2/model/3/eyes_happy.png" at 1 and
        // "spa2/model/3/eyes_wince.png" at 2.
        int display = 1;
        for (const char* expression : kFaceExpressions)
            bone->addDisplay(formatted("spa2/model/%d/%s", modelId, boneName) + "_" + expression + ".png",
                             display++);
    }
}

void Spa::addClothes(const std::string& boneName, int modelId) {
    engine::Bone* bone = _armature ? _armature->getBone(boneName) : nullptr;
    if (!bone) return;
    // Display 0 is selected first so that the node fetched next is the one to be dressed. If that
    // node is not a sprite or the model's picture is missing, its frame and visibility stay as
    // they are.
    bone->changeDisplayWithIndex(0, true);
    auto* display = dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode());
    engine::Sprite* picture = engine::Sprite::create(formatted("spa2/model/%d/%s.png", modelId, boneName));
    if (!display || !picture) return;
    display->setSpriteFrame(picture->getSpriteFrame());
    display->setVisible(true);
}

void Spa::initPageView() {
    float width = _realDesignSize.width;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Page numbers in the table start at 1, while _currentPage and the view's index start at 0.
    for (int page = 1; page <= _pageCount; ++page) {
        engine::Layout* pageNode = engine::Layout::create();
        pageNode->setContentSize(engine::Size(width, kPageHeight));
        // The page is added before its tools are queried, so even an empty one keeps its place and
        // the later pages stay in step with the dots.
        _pageView->addPage(pageNode);

        engine::Vector<ToolBar*> tools =
            DataManager::getInstance()->queryToolbar(SqlText::fill(SqlText::kToolbarSpaOnPage, page));
        // A page number no tool uses stays an empty page.
        if (tools.empty()) continue;
        _toolCount += static_cast<int>(tools.size());
        // Whole-number cell width; the empty check above rules out a division by zero. With a
        // width of 640 and five tools a cell is 128, and the icons are centred at 64, 192, 320,
        // 448 and 576.
        int cell = static_cast<int>(width / static_cast<float>(tools.size()));
        int k = 0;
        for (ToolBar* tool : tools) {
            std::string picture = "spa/" + tool->getName() + ".png";
            // Falls back to the "_d" picture when the tool has no plain one.
            if (!files->isFileExist(picture)) picture = "spa/" + tool->getName() + "_d.png";
            ButtonSprite2* icon = ButtonSprite2::create(picture);
            icon->setOnClickListener(this, &Spa::onToolTouchBegan);
            icon->setOnMovedListener(this, &Spa::onToolTouchMoved);
            icon->setOnEndedListener(this, &Spa::onToolTouchEnded);
            icon->setTag(tool->getIid() + kToolIconTagBase);
            // Anchored at the bottom centre, so icons of different heights stand on the same line.
            icon->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            icon->setPosition(engine::Vec2(static_cast<float>(k * cell + cell / 2), 0.f));
            pageNode->addChild(icon);
            ++k;
        }
    }
}

void Spa::pageViewCallBack(RMPageView* view) {
    int index = view->getCurrentIndex();
    if (_dots) _dots->changePage(index + 1);
    // Back and Next set _currentPage before they scroll, so this test fails for their page and
    // only a change they did not start drops the tool here.
    if (index != _currentPage) {
        _currentPage = index;
        dropSelTool();
    }
}

void Spa::dropSelTool() {
    if (!_selTool) return;
    // The retained reference keeps the sprite valid until setSelTool lets go of it on the next
    // line.
    _selTool->removeFromParent();
    setSelTool(nullptr);
}

void Spa::backAction() {
    // On the first page there is nothing to go back to, so the player is asked about leaving
    // instead.
    if (_currentPage < 1) {
        showBackDialog();
        return;
    }
    --_currentPage;
    if (_pageView) _pageView->scrollPageIndex(_currentPage);
    dropSelTool();
}

void Spa::nextAction() {
    // With three pages, indexes 0 and 1 move on and 2 leaves for make-up. With no pages the test
    // is 0 >= -1, so the first press leaves at once.
    if (_currentPage >= _pageCount - 1) {
        ControlManager::getInstance()->goMake();
        clearArm();
        return;
    }
    ++_currentPage;
    if (_pageView) _pageView->scrollPageIndex(_currentPage);
    dropSelTool();
}

void Spa::showBackDialog() {
    // The kind passed here comes back to dialogOk, which uses it to choose the destination.
    DialogLayer::open(this, kDialogChooseCharacter, this);
}

void Spa::resetAction() {
    DialogLayer::open(this, kDialogReset, this);
}

void Spa::onKeyReleasedCallBack(int keyCode, engine::Event* event) {
    if (keyCode == kBackKey) showBackDialog();
}

void Spa::dialogOk(int kind) {
    // Unloading comes before the scene change, so it cannot remove armature data that a newly
    // built spa has loaded under the same file name.
    clearArm();
    if (kind == kDialogChooseCharacter) {
        ControlManager::getInstance()->goSelect();
    } else if (kind == kDialogReset) {
        ControlManager::getInstance()->goSpa();
    }
}

void Spa::clearArm() {
    _canvases.clear();
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(_armatureFile);
}

void Spa::hideBone(const std::string& boneName, bool visible) {
    // The flag is set on the node the bone displays at this moment, and boneDisplay gives null for
    // a missing armature or bone.
    if (engine::Node* display = boneDisplay(boneName)) display->setVisible(visible);
}
