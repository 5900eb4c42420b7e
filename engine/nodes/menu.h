// Menus: touch-driven containers of items; picture items and two-state toggles.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/scene.h"

namespace engine {

class Sprite;

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref*)>;
    const char* getClassName() const override { return "MenuItem"; }
    void setCallback(Callback cb) { callback = std::move(cb); }
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled; }
    bool isSelected() const { return isSelectedState; }
    // The touch area in world space.
    Rect rect() const;

  protected:
    MenuItem();
    Callback callback;
    bool enabled = true;
    bool isSelectedState = false;
};

// An item showing a normal, a selected and a disabled picture (node children).
class MenuItemSprite : public MenuItem {
  public:
    static Ptr<MenuItemSprite> create(Node* normal, Node* selected, Node* disabled = nullptr,
                                      Callback cb = nullptr);
    const char* getClassName() const override { return "MenuItemSprite"; }
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    void setNormalImage(Node* n);
    void setSelectedImage(Node* n);
    void setDisabledImage(Node* n);
    Node* getNormalImage() const { return normal; }
    Node* getSelectedImage() const { return selectedImage; }
    Node* getDisabledImage() const { return disabled; }

  protected:
    MenuItemSprite();
    void updateImagesVisibility();
    Ptr<Node> normal, selectedImage, disabled;
};

class MenuItemImage : public MenuItemSprite {
  public:
    static Ptr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback cb = nullptr);
    static Ptr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback cb = nullptr);
    const char* getClassName() const override { return "MenuItemImage"; }

  protected:
    MenuItemImage() = default;
};

// Cycles through its sub-items on activation; the callback sees the new index.
class MenuItemToggle : public MenuItem {
  public:
    static Ptr<MenuItemToggle> createWithCallback(Callback cb,
                                                  std::initializer_list<MenuItem*> items);
    const char* getClassName() const override { return "MenuItemToggle"; }
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    void setSelectedIndex(unsigned i);
    unsigned getSelectedIndex() const { return index; }
    MenuItem* getSelectedItem() const;
    void addSubItem(MenuItem* item);

  protected:
    MenuItemToggle() = default;
    std::vector<Ptr<MenuItem>> items;
    unsigned index = 0;
};

// A full-screen container; a touch that begins on an enabled visible item is
// claimed (and swallowed); the item activates when the touch ends on it.
class Menu : public Layer {
  public:
    static Ptr<Menu> create();
    static Ptr<Menu> create(std::initializer_list<MenuItem*> items);
    const char* getClassName() const override { return "Menu"; }
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void onEnter() override;
    void onExit() override;
    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

  protected:
    Menu();
    MenuItem* getItemForTouch(Touch* touch) const;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();
    // Drops the press in progress (its item looks normal again).
    void stopTracking();
    Ptr<EventListenerTouchOneByOne> listener;
    bool enabled = true;
    Ptr<MenuItem> selectedItem;
    bool tracking = false;
};

}  // namespace engine
