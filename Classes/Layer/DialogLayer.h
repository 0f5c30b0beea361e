#pragma once

#include "Layer/DialogDelegate.h"
#include "Layer/ParentLayer.h"

namespace engine {
class Label;
class Menu;
class Node;
class Ref;
}  // namespace engine

// The modal yes/no question: a veil over the screen, a panel with the question of the
// dialog type, OK and cancel. Touches outside the two buttons are absorbed. Answering
// removes the dialog; OK tells the delegate, except for type 1 (leave the game), which
// ends the session, and type 2 (back to the title), which also goes home.
//
// Types: 1 exit the game, 2 return to the main menu, 3 reset (and any unknown type),
// 4 choose another character, 5 delete a photo, 6 go back to the scene before. The back
// key answers cancel. The trace records the question as
// {"event":"dialog","type":N} when it comes on screen and the answer as
// {"event":"dialog-answer","type":N,"ok":true|false}.
class DialogLayer : public ParentLayer {
public:
    // Tag and z-order of every popup; an opener does nothing while its parent has a
    // child with this tag.
    static constexpr int kPopupTag = 2000;
    static constexpr int kOkTag = 10;
    static constexpr int kCancelTag = 11;
    static constexpr int kGoBackQuestion = 6;

    // Auto-released; null when the layer cannot be set up.
    static DialogLayer* create();
    // How every opener shows the question: when `parent` has no child tagged kPopupTag,
    // a new dialog of `type` answering to `delegate` (not retained; may be null) is
    // added to it at z-order and tag kPopupTag and returned; otherwise nothing happens
    // and null is returned.
    static DialogLayer* open(engine::Node* parent, int type, DialogDelegate* delegate);

    // The question text of a dialog type.
    static const char* questionFor(int type);

    // Set both before the dialog comes on screen: the question is chosen then.
    virtual int getDialogType() const { return _dialogType; }
    virtual void setDialogType(int type) { _dialogType = type; }
    virtual DialogDelegate* getDialogDelegate() const { return _dialogDelegate; }
    virtual void setDialogDelegate(DialogDelegate* delegate) { _dialogDelegate = delegate; }

    // Builds the panel, the label and the two buttons.
    bool initLoad();
    // Both buttons' handler; the first press wins, later ones are ignored.
    void onAction(engine::Ref* sender);
    // The back key is the cancel button; other keys do nothing.
    void onKeyReleasedCallBack(int keyCode, engine::Event* event) override;

    void onEnter() override;

    engine::Label* getMessageLabel() const { return _messageLabel; }
    engine::Menu* getButtonMenu() const { return _buttonMenu; }

protected:
    DialogLayer() = default;

private:
    void answer(bool ok);
    void answerOk();

    engine::Menu* _buttonMenu = nullptr;     // child of the panel
    engine::Label* _messageLabel = nullptr;  // child of the panel
    int _dialogType = 0;
    DialogDelegate* _dialogDelegate = nullptr;
};
