#pragma once

#include <functional>
#include <string>

#include "engine/math/Geometry.h"
#include "engine/nodes/Node.h"

namespace engine {

class Sprite;

// Member-function callback of a menu item: the target's handler receives the item.
using SEL_MenuHandler = void (Ref::*)(Ref* sender);

// A tappable entry of a Menu. The menu selects it while the finger is on it and
// activates it when the finger is lifted there; activate() calls the callback with the
// item as sender. Anchor at the centre.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    void setCallback(const Callback& callback) { _callback = callback; }
    // Calls the callback when the item is enabled.
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

protected:
    MenuItem();

    // Wraps a target and member function as a callback; the target is not retained.
    template <class T>
    static Callback bind(T* target, void (T::*handler)(Ref*)) {
        if (!target || !handler) return nullptr;
        return [target, handler](Ref* sender) { (target->*handler)(sender); };
    }

private:
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

// A menu item shown by up to three nodes: the normal one, the one shown while
// selected, and the one shown while disabled (each falls back to the normal one when
// absent). The nodes become children of the item; its content size is the normal
// node's.
class MenuItemSprite : public MenuItem {
public:
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    void updateShownImage();

private:
    void replaceImage(Node*& slot, Node* image);

    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

// A menu item from picture files. A picture that cannot be loaded is logged by the
// texture cache; without a normal picture the item is empty (zero size, never hit).
class MenuItemImage : public MenuItemSprite {
public:
    // Auto-released; never null. An empty file name means no picture for that state.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const Callback& callback = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const Callback& callback = nullptr);
    template <class T>
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, T* target,
                                 void (T::*handler)(Ref*)) {
        return create(normalFile, selectedFile, std::string(), bind(target, handler));
    }
    template <class T>
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, T* target, void (T::*handler)(Ref*)) {
        return create(normalFile, selectedFile, disabledFile, bind(target, handler));
    }

private:
    MenuItemImage() = default;
    static Sprite* spriteFor(const std::string& file);
};

}  // namespace engine
