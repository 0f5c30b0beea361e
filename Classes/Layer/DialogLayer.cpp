/*
 * Shows a question on a panel and turns a button press or the back key into a single answer.
 * open() creates the layer, gives it its type and delegate and only then adds it to the parent,
 * because onEnter() picks the text from the type. Both buttons and the key meet in answer(), which
 * the inherited button lock lets through once. A cancel just removes the layer, while an OK goes
 * on to answerOk(), where the type decides what follows.
 */
#include "Layer/DialogLayer.h"

#include "Utils/MyAdManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/app/Director.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/nodes/EventDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "platform/ZRSystemFunction.h"

namespace {
constexpr const char* kFont = "roboto-slab.bold.ttf";
constexpr float kFontSize = 32.f;
// On a panel 490 points wide this leaves (490 - 400) / 2 = 45 points free at each side of the
// text.
constexpr float kLineWidth = 400.f;
const engine::Vec2 kLabelPosition(245.f, 328.f);
// The plum of the panel's outline: white glyphs would vanish on the light panel.
const engine::Color4B kTextColor(104, 52, 78, 255);
constexpr float kOkY = 172.5f;
constexpr float kCancelY = 72.5f;
}  // namespace

DialogLayer* DialogLayer::create() {
    auto* dialog = new DialogLayer();
    // init() comes first so that its veil is added before the panel and lies beneath it; if it
    // fails, initLoad() is not run.
    return engine::finishCreate(dialog, dialog->init() && dialog->initLoad());
}

DialogLayer* DialogLayer::open(engine::Node* parent, int type, DialogDelegate* delegate) {
    // The tag is shared by the popups, so one of another kind on the same parent also blocks the
    // question.
    if (!parent || parent->getChildByTag(kPopupTag)) return nullptr;
    DialogLayer* dialog = create();
    if (!dialog) return nullptr;
    dialog->setDialogType(type);
    dialog->setDialogDelegate(delegate);
    parent->addChild(dialog, kPopupTag, kPopupTag);
    return dialog;
}

// Type 3 has no case of its own: it falls to the default, as does 0, the type of a dialog on which
// none was set.
const char* DialogLayer::questionFor(int type) {
    switch (type) {
        case 1:
            return "Are you sure you want to exit this game?";
        case 2:
            return "Are you sure you want to return to the main menu? Your current progress will be lost.";
        case 4:
            return "Are you sure you want to choose another character? Your current progress will be lost.";
        case 5:
            return "Are you sure you delete this photo?";
        case kGoBackQuestion:
            return "Are you sure you want to go back? Your current progress will be lost.";
        default:
            return "Are you sure you want to reset and start over?";
    }
}

bool DialogLayer::initLoad() {
    engine::Sprite* panel = engine::Sprite::create("dialog_bg.png");
    if (!panel) {
        // Without its picture the question still shows, centred on the screen.
        panel = engine::Sprite::create();
        // The button positions below are taken from this size: 490 / 2 = 245, the same x as the
        // label's.
        panel->setContentSize(engine::Size(490.f, 460.f));
    }
    ZRVisibleRect::setPosition(panel, engine::Vec2(320.f, 480.f));
    addChild(panel);

    // Left empty because the type is not known yet while create() runs; onEnter() fills it in.
    _messageLabel = engine::Label::createWithTTF("", kFont, kFontSize);
    _messageLabel->setMaxLineWidth(kLineWidth);
    _messageLabel->setBalancedLines(true);
    _messageLabel->setTextColor(kTextColor);
    _messageLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    _messageLabel->setPosition(kLabelPosition);
    panel->addChild(_messageLabel);

    const float middle = panel->getContentSize().width / 2.f;
    auto* cancel = engine::MenuItemImage::create("dialog_btn_cancel.png", "dialog_btn_cancel.png", this,
                                                 &DialogLayer::onAction);
    // The tag is all that onAction() has to tell the buttons apart.
    cancel->setTag(kCancelTag);
    cancel->setPosition(middle, kCancelY);
    auto* ok =
        engine::MenuItemImage::create("dialog_btn_ok.png", "dialog_btn_ok.png", this, &DialogLayer::onAction);
    ok->setTag(kOkTag);
    ok->setPosition(middle, kOkY);

    _buttonMenu = engine::Menu::create(cancel, ok);
    // With the menu at the panel's origin, the positions given to its items count as panel
    // coordinates.
    _buttonMenu->setPosition(engine::Vec2());
    _buttonMenu->setAnchorPoint(engine::Vec2());
    panel->addChild(_buttonMenu);

    // Claims every touch the two buttons leave (the menu, deeper in the tree, is asked
    // first), so nothing beneath the dialog can be touched.
    auto* guard = engine::EventListenerTouchOneByOne::create();
    guard->setSwallowTouches(true);
    guard->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(guard, this);
    return true;
}

void DialogLayer::onEnter() {
    ParentLayer::onEnter();
    _messageLabel->setString(questionFor(_dialogType));
    engine::Trace::instance().record("dialog", {{"type", _dialogType}});
}

// A sender with a tag other than kOkTag counts as cancel.
void DialogLayer::onAction(engine::Ref* sender) {
    answer(static_cast<engine::Node*>(sender)->getTag() == kOkTag);
}

void DialogLayer::onKeyReleasedCallBack(int keyCode, engine::Event* event) {
    if (keyCode == engine::EventKeyboard::kKeyBack) answer(false);
}

void DialogLayer::answer(bool ok) {
    if (_buttonLocked) return;
    // Set before anything else happens, so a back key or second press arriving while the answer is
    // carried out is dropped. Nothing here clears it: each question needs a new dialog.
    _buttonLocked = true;
    engine::Trace::instance().record("dialog-answer", {{"type", _dialogType}, {"ok", ok}});
    retain();  // the delegate may replace the scene holding the dialog
    if (ok)
        answerOk();
    else
        removeFromParent();
    // Pairs with the retain() above and may destroy the layer, so no member may be used after it.
    release();
}

// Type 1 returns early, without calling the delegate or removing the dialog. For the other types
// the dialog is still a child of its parent while the delegate runs, so a delegate that calls
// open() on that same parent gets null.
void DialogLayer::answerOk() {
    switch (_dialogType) {
        case 1:
            // Leaving the game: the host hears it first, then the frame loop ends and the
            // process with it.
            ZRSystemFunction().endSession();
            engine::Director::getInstance()->end();
            return;
        case 2:
            if (_dialogDelegate) _dialogDelegate->dialogOk(_dialogType);
            MyAdManager::getInstance()->backHome();
            break;
        default:
            if (_dialogDelegate) _dialogDelegate->dialogOk(_dialogType);
            break;
    }
    removeFromParent();
}
