/*
 * Handles picking a tool, picking its colour and dragging what results. A tap on a tool button
 * loads its table row into _selToolBar, and that row decides whether a held picture appears,
 * whether the bone gets a canvas and whether the colour box slides in. A tap on a colour then
 * retargets the canvas, swaps a bone's picture or places a decoration. Held tools and decorations
 * share three touch callbacks; a stroke goes to the canvas stored in _canvases under the row's
 * name, so that canvas must exist before the stroke can paint.
 */
#include <algorithm>

#include "Db/DataManager.h"
#include "Db/SqlText.h"
#include "Db/ToolBar.h"
#include "Scene/Make.h"
#include "Scribble/ScribbleArmatureNode.h"
#include "Utils/ButtonSprite3.h"
#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {
constexpr float kToolLockSeconds = 0.5f;
constexpr float kIconLockSeconds = 0.6f;
constexpr int kHeldToolZ = 100;
constexpr int kDecorationZ = 100;
constexpr float kNudgeSeconds = 0.12f;
constexpr float kBoxSlideSeconds = 0.2f;
constexpr float kListScrollSeconds = 0.3f;
constexpr int kBoxSlideTag = 0x4d42;
constexpr float kIconCell = 100.f;
// Far more colours than a tool has: a damaged count must not build a list without end.
constexpr int kMaxColours = 64;

// The sprite shows all of picture `path`; false (logged by the cache) when it is missing.
bool showWholePicture(engine::Sprite* sprite, const std::string& path) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    if (!texture) return false;
    sprite->setTexture(texture);
    // The new picture may differ in size from the old one, so the visible part is set again along
    // with the texture.
    sprite->setTextureRect(engine::Rect(engine::Vec2(0.f, 0.f), texture->getContentSize()));
    return true;
}

// Whether picking the tool opens a list of colours to choose from.
bool hasColourList(const ToolBar* tool) {
    return tool && tool->getIsShowIcon() != 0 && tool->getIconCount() > 0;
}
}  // namespace

void Make::onToolClick(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Sprite*>(sender);
    if (!button || isMenuLocked()) return;
    stopMenuTouch(kToolLockSeconds);
    // A button tagged 407 stands for tool 7.
    const int id = button->getTag() - kToolTagBase;
    // Tapping the tool already in use keeps its canvas and held picture and at most brings the
    // colour box back.
    if (id == _selectedToolId) {
        if (hasColourList(_selToolBar)) iconBarShow(true);
        return;
    }
    engine::Vector<ToolBar*> rows =
        DataManager::getInstance()->queryToolbar(SqlText::fill(SqlText::kToolbarById, id));
    ToolBar* record = rows.empty() ? nullptr : rows.front();
    // Checked before anything is put down, so an id without a row leaves the previous tool
    // selected.
    if (!record) {
        engine::logError("MAKE: no tool %d in the toolbar table", id);
        return;
    }
    // Must come before the two setters: it finds the old button and its picture name through
    // _selIcon and _selToolBar.
    resetToolBar();
    setSelToolBar(record);
    _selectedToolId = id;
    setSelIcon(button);
    showWholePicture(button, "make/" + record->getName() + "_s.png");
    dropHeldTool();

    if (record->getIsMoveTool() == 1) {
        ButtonSprite3* held = ButtonSprite3::create("make/" + record->getName() + "_u.png");
        held->setTag(id);
        held->setOnClickListener(this, &Make::onToolTouchBegan);
        held->setOnMovedListener(this, &Make::onToolTouchMoved);
        held->setOnEndedListener(this, &Make::onToolTouchEnded);
        // At a design width of 640, a picture 120 points wide gets x = 640 - 120 - 10 = 510.
        const float x = (_designSize.width - held->getContentSize().width) - 10.f;
        // Beside her face and the colour box, which stay in the middle of a tall screen.
        held->setPosition(ZRVisibleRect::getPosition(x, 480.f, ScreenEdge::Right));
        addChild(held, kHeldToolZ);
        setSelTool(held);
        // Taken before the nudge starts, because the end of each stroke sends the tool back to
        // this point.
        _toolHome = held->getPosition();
        toolAnimation(held);
    }
    // The canvas starts on colour 0, so the tool can be used before a colour is picked. A paint
    // type of 0 or less makes no canvas.
    if (record->getPaintType() > 0) {
        _currentColourPicture = colourPicture(record->getAliasName(), 0);
        initScribbleNode(record->getName(), _currentColourPicture,
                         record->getPaintType() == 1 ? Scribble::Paint : Scribble::Erase, false);
    }
    // refreshIconBar only appends, so the previous tool's colours have to go first.
    _iconList->removeAllItems();
    if (record->getIsShowIcon() != 0) {
        refreshIconBar();
        iconBarShow(true);
    } else {
        // No colours to choose: the box must not offer the previous tool's.
        iconBarShow(false);
    }
    playPickSound(record->getPickSound());
}

std::string Make::colourPicture(const std::string& area, int index) {
    const std::string number = std::to_string(index) + ".png";
    const std::string own =
        "make2/" + area + "/" + std::to_string(UserManager::getInstance()->getModelid()) + "/" + number;
    // For princess 3, colour 2 of an area "lip" is "make2/lip/3/2.png" if that file exists, else
    // "make2/lip/2.png".
    if (engine::FileUtils::getInstance()->isFileExist(own)) return own;
    return "make2/" + area + "/" + number;
}

// Dips the node twice, by 20 and then 15 points, and ends where it began. The four steps take 4 x
// 0.12 = 0.48 s, less than the 0.5 s and 0.6 s tap locks set by the callers, so while those hold
// no second nudge can start from a half-dipped position.
void Make::toolAnimation(engine::Node* node) {
    const engine::Vec2 at = node->getPosition();
    node->runAction(
        engine::Sequence::create(engine::MoveTo::create(kNudgeSeconds, at + engine::Vec2(0.f, -20.f)),
                                 engine::MoveTo::create(kNudgeSeconds, at),
                                 engine::MoveTo::create(kNudgeSeconds, at + engine::Vec2(0.f, -15.f)),
                                 engine::MoveTo::create(kNudgeSeconds, at)));
}

// Gives the selected button its "_d" picture back; "_s" marks the tool in use. The id is tested as
// well because the two pointers keep the last tool after resetSelTool.
void Make::resetToolBar() {
    if (_selectedToolId <= 0 || !_selIcon || !_selToolBar) return;
    showWholePicture(_selIcon, "make/" + _selToolBar->getName() + "_d.png");
}

// Puts the tool down and the box away. The id is cleared last, since resetToolBar does nothing
// once it is 0. With id 0, a tap on the same button runs the whole selection again.
void Make::resetSelTool() {
    iconBarShow(false);
    resetToolBar();
    dropHeldTool();
    _selectedToolId = 0;
}

void Make::dropHeldTool() {
    if (!_selTool) return;
    _selTool->stopAllActions();
    // The reference held by _selTool keeps the sprite alive through its removal; it is given up
    // afterwards.
    _selTool->removeFromParent();
    setSelTool(nullptr);
}

// Adds one cell for each colour of the current tool, up to kMaxColours. The caller empties the
// list beforehand.
void Make::refreshIconBar() {
    if (!_selToolBar) return;
    const int count = std::min(_selToolBar->getIconCount(), kMaxColours);
    if (count < _selToolBar->getIconCount())
        engine::logError("MAKE: tool %s lists %d colours; showing %d", _selToolBar->getName().c_str(),
                         _selToolBar->getIconCount(), count);
    for (int i = 0; i < count; ++i) {
        engine::Layout* cell = engine::Layout::create();
        cell->setContentSize(engine::Size(kIconCell, kIconCell));
        // Icons are stored under the tool's name, while the colours they stand for are looked up
        // under its alias name.
        engine::Button* icon =
            engine::Button::create("make2/" + _selToolBar->getName() + "/icon/" + std::to_string(i) + ".png");
        icon->addTouchEventListener(
            [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onIconClick(sender, type); });
        // Colour 3 gets tag 703, from which onIconClick recovers the index.
        icon->setTag(i + kIconTagBase);
        icon->setPosition(engine::Vec2(kIconCell / 2.f + 5.f, kIconCell / 2.f));
        cell->addChild(icon);
        _iconList->pushBackCustomItem(cell);
    }
}

// Slides the box between its two places. Hidden, its centre is at 740 and its left edge at 740 -
// 65 = 675, beyond the right edge of a 640-point design.
void Make::iconBarShow(bool show) {
    // A slide still running would fight the new one.
    _makeupBox->stopAllActionsByTag(kBoxSlideTag);
    const float x = show ? kBoxShownX : kBoxHiddenX;
    engine::Action* slide =
        engine::MoveTo::create(kBoxSlideSeconds, ZRVisibleRect::getPosition(x, kBoxY, ScreenEdge::Right));
    slide->setTag(kBoxSlideTag);
    _makeupBox->runAction(slide);
    // Putting the box away only moves it; it is not made invisible.
    if (!show) return;
    _makeupBox->setVisible(true);
    _iconList->scrollToTop(kListScrollSeconds, true);
}

// Acts on a finished tap on a colour, unless the menu is locked. What the colour does depends on
// the operation type in the tool's row.
void Make::onIconClick(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (type != engine::Widget::TouchEventType::ENDED || isMenuLocked()) return;
    auto* icon = dynamic_cast<engine::Node*>(sender);
    if (!icon || !_selToolBar) return;
    stopMenuTouch(kIconLockSeconds);
    const int index = icon->getTag() - kIconTagBase;
    // Only the colours of the tool in use exist as pictures.
    if (_selectedToolId <= 0 || index < 0 || index >= _selToolBar->getIconCount()) return;
    _selectedIconIndex = index;
    playPickSound(_selToolBar->getPickSound());
    const std::string colour = colourPicture(_selToolBar->getAliasName(), index);
    // Type 1 changes the colour that strokes reveal, type 2 shows the colour on the bone at once,
    // and type 4 places a draggable picture. With another type the tap just records the index and
    // plays the sound.
    switch (_selToolBar->getOperationType()) {
        case 1:
            _currentColourPicture = colour;
            initScribbleNode(_selToolBar->getName(), _currentColourPicture, Scribble::Paint, false);
            if (_selTool) toolAnimation(_selTool);
            break;
        case 2:
            showColourOnBone(_selToolBar->getName(), colour);
            break;
        case 4:
            placeDecoration(colour);
            break;
        default:
            break;
    }
}

void Make::showColourOnBone(const std::string& boneName, const std::string& path) {
    engine::Bone* bone = _armature ? _armature->getBone(boneName) : nullptr;
    if (!bone || bone->getDisplayCount() == 0) return;
    // Display 0 is selected first, so the node fetched next belongs to it even if the bone was
    // showing nothing.
    bone->changeDisplayWithIndex(0, true);
    auto* display = dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode());
    if (!display) return;
    // If the picture cannot be loaded, the bone keeps its earlier frame and is still made visible.
    if (engine::SpriteFrame* frame = engine::SpriteFrame::create(path)) display->setSpriteFrame(frame);
    display->setVisible(true);
}

void Make::placeDecoration(const std::string& path) {
    // The tool's id is the tag, so each tool has at most one decoration: a new colour replaces the
    // old one and starts again from the middle.
    if (engine::Node* old = _modelLayer->getChildByTag(_selectedToolId)) old->removeFromParent();
    ButtonSprite3* decoration = ButtonSprite3::create(path);
    decoration->setTag(_selectedToolId);
    decoration->setOnClickListener(this, &Make::onToolTouchBegan);
    decoration->setOnMovedListener(this, &Make::onToolTouchMoved);
    decoration->setOnEndedListener(this, &Make::onToolTouchEnded);
    decoration->setPosition(ZRVisibleRect::getPosition(320.f, 600.f));
    _modelLayer->addChild(decoration, kDecorationZ);
}

void Make::initScribbleNode(const std::string& boneName, const std::string& path, Scribble::BrushType type,
                            bool stamp) {
    // One canvas serves a bone for as long as it stays in the map. For an existing canvas just the
    // target changes; type and stamp are ignored.
    if (ScribbleArmatureNode* canvas = _canvases.at(boneName)) {
        canvas->useTarget(path);
        return;
    }
    // A failed creation stores nothing, so the next pick tries again.
    if (ScribbleArmatureNode* canvas =
            ScribbleArmatureNode::createOnBone(_armature, boneName, path, type, stamp))
        _canvases.insert(boneName, canvas);
}

void Make::nodeBegan(const std::string& boneName, Scribble::BrushType type) {
    if (ScribbleArmatureNode* canvas = _canvases.at(boneName)) canvas->useBrush(kBrushPicture, type);
}

void Make::nodeMove(const std::string& boneName, const engine::Vec2& from, const engine::Vec2& to) {
    if (ScribbleArmatureNode* canvas = _canvases.at(boneName)) canvas->paint(from, to);
}

engine::Touch* Make::touchOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? dynamic_cast<engine::Touch*>(node->getUserObject()) : nullptr;
}

// Touches arrive in world points and positions are relative to the parent, which is the scene for
// held tools and the model layer for decorations.
void Make::moveToTouch(engine::Node* node, const engine::Touch* touch) const {
    const engine::Node* parent = node->getParent();
    node->setPosition(parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation());
}

// The parent tells the two kinds apart: decorations hang under the model layer, held tools under
// the scene.
bool Make::isDecoration(const engine::Node* node) const {
    return node && node->getParent() == _modelLayer;
}

void Make::onToolTouchBegan(engine::Ref* sender) {
    engine::Touch* touch = touchOf(sender);
    auto* node = static_cast<engine::Node*>(sender);
    if (!touch || !_selToolBar) return;
    // Decorations are always dragged: painting with one would send it to the tool's
    // place and lose it with the next tool change.
    if (_selToolBar->getIsShowIcon() == 2 || isDecoration(node)) {
        moveToTouch(node, touch);
        return;
    }
    setSelTool(static_cast<engine::Sprite*>(node));
    moveToTouch(node, touch);
    // She holds still, eyes open, under the brush.
    _face.hold();
    // The brush is set anew for each stroke; without a canvas on the bone this does nothing.
    nodeBegan(_selToolBar->getName(), Scribble::Paint);
}

void Make::onToolTouchMoved(engine::Ref* sender) {
    engine::Touch* touch = touchOf(sender);
    auto* node = static_cast<engine::Node*>(sender);
    if (!touch || !_selToolBar) return;
    if (_selToolBar->getIsShowIcon() == 2 || isDecoration(node)) {
        moveToTouch(node, touch);
    } else {
        moveToTouch(node, touch);
        // Shifts the painted point from the finger to the tool's tip, X counting leftwards and Y
        // upwards. With paddings 30 and 40, a touch at (300, 500) paints at (270, 540).
        const engine::Vec2 padding(static_cast<float>(-_selToolBar->getPaddingX()),
                                   static_cast<float>(_selToolBar->getPaddingY()));
        // Painting the segment between the last two touch points, instead of single dots, keeps a
        // fast stroke unbroken.
        nodeMove(_selToolBar->getName(), touch->getLocation() + padding,
                 touch->getPreviousLocation() + padding);
    }
    // Called on each move, but playUseSound ignores calls while a use sound is already running.
    playUseSound(_selToolBar->getUseSound());
}

void Make::onToolTouchEnded(engine::Ref* sender) {
    auto* node = static_cast<engine::Node*>(sender);
    // The use sound loops until stopped, whatever was dragged.
    stopUseSound();
    // Stands before the early return, so the face is let go whatever was dragged.
    _face.release();
    if (!_selToolBar || _selToolBar->getIsShowIcon() == 2 || isDecoration(node)) return;
    // Reached by painting tools; a decoration stays where it was dropped.
    node->setPosition(_toolHome);
    if (_stars) _stars->setVisible(false);
}
