/*
 * Builds the make-up scene: the princess's armature, swipeable pages of tool buttons and a box,
 * hidden at first, that holds the icon list. Database rows drive both the bones
 * (initModelWashing()) and the buttons (initPageView()). A button's tag ties its sprite to a tool
 * id, and pageViewCallBack() keeps the dots and the selected tool in step with the page.
 * clearArm() gives back the armature data that init() registers.
 */
#include "Scene/Make.h"

#include "Db/BoneAnimation.h"
#include "Db/DataManager.h"
#include "Db/SqlText.h"
#include "Db/ToolBar.h"
#include "Layer/DotLayer.h"
#include "Layer/RMPageView.h"
#include "Scribble/ScribbleArmatureNode.h"
#include "Utils/ButtonSprite.h"
#include "Utils/MyAdManager.h"
#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {
constexpr char kArmatureFile[] = "animation/KAVO1041_MAKE.ExportJson";
constexpr char kArmatureName[] = "KAVO1041_MAKE";
constexpr float kPageHeight = 295.f;
constexpr float kPageLayoutHeight = 300.f;
// Stacking order on the scene: the make-up box (1) lies under the stars (10), and the tool pages
// (20) lie over both.
constexpr int kPageViewZ = 20;
constexpr int kMakeupBoxZ = 1;
constexpr int kStarsZ = 10;
}  // namespace

engine::Scene* Make::scene() {
    return inNewScene(create());
}

Make* Make::create() {
    auto* layer = new Make();
    return engine::finishCreate(layer, layer->init());
}

Make::~Make() {
    // The photo belongs to the play state: only the reference goes.
    _makeTexture = nullptr;
    // Passing null drops the reference each setter holds; without these calls the last selected
    // icon, tool and toolbar record would leak.
    setSelIcon(nullptr);
    setSelTool(nullptr);
    setSelToolBar(nullptr);
    clearArm();
}

bool Make::init() {
    if (!ParentScene::init()) return false;
    setName("Make");
    _selectedToolId = 0;
    _makeTexture = nullptr;
    _currentPage = 0;
    _selectedIconIndex = 0;

    // The highest page number in the table serves as the page count, because pages are numbered
    // from 1. It is brought into 0 to RMPageView::kMaxPages before the page view and the dots use
    // it, so the two agree.
    _pageCount = DataManager::getInstance()->count(SqlText::kMaxPageToolbar);
    if (_pageCount < 1) {
        engine::logError("MAKE: the toolbar table has no tools; the scene shows no pages");
        _pageCount = 0;
    } else if (_pageCount > RMPageView::kMaxPages) {
        engine::logError("MAKE: %d tool pages is out of range; laying out %d", _pageCount,
                         RMPageView::kMaxPages);
        _pageCount = RMPageView::kMaxPages;
    }
    initLoadBg("bg/bg_spa.jpg");
    addBelowCloseUp("make/outfit_below.png");
    addHairBelowCloseUp(UserManager::getInstance()->getModelid());

    _modelLayer = engine::Layer::create();
    addChild(_modelLayer);

    _armatureFile = kArmatureFile;
    // The armature is created by name from this data, so the file has to be registered first;
    // _armatureFile remembers it for clearArm().
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(_armatureFile);
    _armature = engine::Armature::create(kArmatureName);
    if (_armature) {
        _armature->setPosition(ZRVisibleRect::getPosition(320.f, 480.f));
        _modelLayer->addChild(_armature);
        _armature->getAnimation()->playWithIndex(0);
        // From here on _face listens to this armature's movement events. The armature must still
        // exist when _face is destroyed, because its destructor takes the callback off again.
        _face.attach(_armature);
    } else {
        engine::logError("MAKE: no armature %s; the princess is not shown", kArmatureName);
    }
    // Comes after the armature is in place, since the rows are applied to its bones.
    initModelWashing();

    _table = engine::Sprite::create("spa/table.png");
    if (_table) {
        ZRVisibleRect::setPosition(_table, engine::Vec2(320.f, 80.f), ScreenEdge::Bottom);
        addChild(_table);
    }

    _pageView = RMPageView::create(engine::Size(_realDesignSize.width, kPageHeight), this);
    if (_pageView) {
        _pageView->setDirection(engine::ScrollView::Direction::HORIZONTAL);
        _pageView->setPosition(ZRVisibleRect::getPosition(0.f, 130.f, ScreenEdge::Bottom | ScreenEdge::Left));
        // The pages are filled before onPageChanged is set, so nothing that happens while filling
        // reaches pageViewCallBack().
        initPageView();
        // Without clipping, a tool picture taller than the 295 high view is still drawn whole.
        _pageView->setClippingEnabled(false);
        _pageView->onPageChanged = [this](RMPageView* view) { pageViewCallBack(view); };
        addChild(_pageView, kPageViewZ);
    }

    _dotLayer = DotLayer::create();
    if (_dotLayer) {
        _dotLayer->refreshPage(_pageCount);
        ZRVisibleRect::setPosition(_dotLayer, engine::Vec2(280.f, 110.f), ScreenEdge::Bottom);
        addChild(_dotLayer);
    }

    addLeftBar(1);
    addRightBar(1);

    _makeupBox = engine::Sprite::create("make/makeup_box.png");
    // An empty sprite stands in for a missing picture, so the icon list still has a parent.
    if (!_makeupBox) _makeupBox = engine::Sprite::create();
    _makeupBox->setPosition(ZRVisibleRect::getPosition(kBoxHiddenX, kBoxY, ScreenEdge::Right));
    addChild(_makeupBox, kMakeupBoxZ);
    _makeupBox->setVisible(false);

    _iconList = engine::ListView::create();
    _iconList->setDirection(engine::ScrollView::Direction::VERTICAL);
    _iconList->setBounceEnabled(true);
    _iconList->setPosition(engine::Vec2(10.f, 8.f));
    _iconList->setContentSize(engine::Size(110.f, 470.f));
    _makeupBox->addChild(_iconList);

    _stars = engine::ParticleSystemQuad::create("data/stars_spinning.plist");
    if (_stars) {
        addChild(_stars, kStarsZ);
        // The emitter never runs out by itself; whether the stars are seen depends on its
        // visibility alone.
        _stars->setDuration(engine::ParticleSystemQuad::DURATION_INFINITY);
        _stars->setVisible(false);
    }

    engine::AudioEngine::getInstance()->playBackgroundMusic("make.mp3", true);
    return true;
}

void Make::onEnter() {
    ParentScene::onEnter();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    enableMenu();
    MyAdManager::getInstance()->showBannerAd();
    // These positions replace those from init(), each 100 lower: the table goes from 80 to -20,
    // the pages from 130 to 30 and the dots from 110 to 10. To move one of them for good, change
    // it here.
    if (_table)
        ZRVisibleRect::setPosition(_table, engine::Vec2(_designSize.width / 2.f, -20.f), ScreenEdge::Bottom);
    if (_pageView)
        _pageView->setPosition(ZRVisibleRect::getPosition(0.f, 30.f, ScreenEdge::Bottom | ScreenEdge::Left));
    if (_dotLayer) ZRVisibleRect::setPosition(_dotLayer, engine::Vec2(280.f, 10.f), ScreenEdge::Bottom);
}

// The held reference keeps the sprite alive while it is selected, even if its parent lets it go.
void Make::setSelIcon(engine::Sprite* icon) {
    engine::assignRetained(_selIcon, icon);
}

void Make::setSelTool(engine::Sprite* tool) {
    engine::assignRetained(_selTool, tool);
}

void Make::setSelToolBar(ToolBar* toolBar) {
    engine::assignRetained(_selToolBar, toolBar);
}

// Despite its name, this applies the kSelectMake rows to the princess. The three flags are
// independent, so one row may hide a bone, dress it and open a paint canvas, in that order.
// Clothes go by the row's name, canvases by its alias.
void Make::initModelWashing() {
    engine::Vector<BoneAnimation*> rows =
        DataManager::getInstance()->queryBoneAnimation(SqlText::kSelectMake);
    for (BoneAnimation* row : rows) {
        if (row->getIsHide() == 1) hideBone(row->getName(), false);
        engine::logDebug(" --- %s %d ", row->getName().c_str(), row->getIsInitShow());
        if (row->getIsInitShow() == 1) addClothes(row->getName(), UserManager::getInstance()->getModelid());
        if (row->getIsInit() == 1) {
            const std::string alias = row->getAliasname();
            initScribbleNode(alias, colourPicture(alias, 0), Scribble::Paint, true);
        }
    }
}

// For example, bone "hair" and model 2 give "make2/model/2/hair.png".
void Make::addClothes(const std::string& name, int modelId) {
    engine::logDebug(" %s %d ", name.c_str(), modelId);
    showColourOnBone(name, "make2/model/" + std::to_string(modelId) + "/" + name + ".png");
}

// Despite its name, it shows the bone when `visible` is true. Only the node the bone displays at
// this moment is switched; a missing armature, bone or display is skipped.
void Make::hideBone(const std::string& name, bool visible) {
    engine::Bone* bone = _armature ? _armature->getBone(name) : nullptr;
    if (!bone) return;
    if (engine::Node* display = bone->getDisplayRenderNode()) display->setVisible(visible);
}

engine::Size Make::sizeForPerPage() {
    return engine::Size(_realDesignSize.width, kPageHeight);
}

void Make::initPageView() {
    for (int page = 1; page <= _pageCount; ++page) {
        engine::Layout* layout = engine::Layout::create();
        layout->setContentSize(engine::Size(_realDesignSize.width, kPageLayoutHeight));
        _pageView->addPage(layout);
        engine::Vector<ToolBar*> tools =
            DataManager::getInstance()->queryToolbar(SqlText::fill(SqlText::kToolbarOnPage, page));
        // A page number without tools keeps its (empty) page so the numbering holds.
        if (tools.empty()) continue;
        // The row is shared out in whole units with each button centred in its cell. With a width
        // of 640 and 3 tools, a cell is 213 and the centres are at 106, 319 and 532.
        const int cell = static_cast<int>(_realDesignSize.width / static_cast<float>(tools.size()));
        int i = 0;
        for (ToolBar* tool : tools) {
            ButtonSprite* button = ButtonSprite::create("make/" + tool->getName() + "_d.png");
            button->setOnClickListener(this, &Make::onToolClick);
            // getToolButton() finds the button again by this tag, so both must use the same base.
            button->setTag(tool->getIid() + kToolTagBase);
            button->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            button->setPosition(engine::Vec2(static_cast<float>(cell * i + cell / 2), 0.f));
            layout->addChild(button);
            ++i;
        }
    }
}

// Searches the pages in order and returns the first match; null when no page has the tool or the
// child with that tag is no sprite.
engine::Sprite* Make::getToolButton(int id) const {
    if (!_pageView) return nullptr;
    for (int i = 0; i < _pageView->getPageCount(); ++i) {
        engine::Node* page = _pageView->getPageAtIndex(i);
        if (auto* button =
                dynamic_cast<engine::Sprite*>(page ? page->getChildByTag(id + kToolTagBase) : nullptr))
            return button;
    }
    return nullptr;
}

void Make::pageViewCallBack(RMPageView* view) {
    const int index = view->getCurrentIndex();
    // The view counts pages from 0, the dots from 1.
    if (_dotLayer) _dotLayer->changePage(index + 1);
    // A swipe that settles back on the same page keeps the selected tool; only a real page change
    // resets it.
    if (index != _currentPage) {
        _currentPage = index;
        resetSelTool();
    }
}

// The armature data is shared through the manager, so it is removed explicitly. An empty name
// means init() ended before registering the file, and there is nothing to remove.
void Make::clearArm() {
    _canvases.clear();
    if (!_armatureFile.empty())
        engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(_armatureFile);
}
