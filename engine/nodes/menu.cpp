// Menus and their items: picture items with three looks, toggles, and the menu's touch handling.
#include "engine/nodes/menu.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"

namespace engine {

// ---- MenuItem ----

MenuItem::MenuItem() {
    anchor = Vec2(0.5f, 0.5f);
}

void MenuItem::activate() {
    if (!enabled || !callback) return;
    // The callback may remove this item (or its menu) or replace itself.
    Ptr<MenuItem> keep(this);
    // Calling a local copy keeps the running function object alive even if the callback calls
    // setCallback on this item, which would overwrite the member in the middle of its own call.
    Callback cb = callback;
    cb(this);
}

void MenuItem::selected() {
    isSelectedState = true;
}

void MenuItem::unselected() {
    isSelectedState = false;
}

void MenuItem::setEnabled(bool on) {
    enabled = on;
    // The flag changes first, so an override of the virtual unselected() already sees the item as
    // disabled. Disabling a held item also ends its pressed look.
    if (!on && isSelectedState) unselected();
}

// Hit testing does not go through this box: Menu::getItemForTouch tests in the item's own space,
// so it follows a rotated item exactly.
Rect MenuItem::rect() const {
    return getNodeToWorldTransform().boundsOf(contentSize);
}

// ---- MenuItemSprite ----

MenuItemSprite::MenuItemSprite() = default;

// Each of the three images may be null. Without a normal image the content size is not set here,
// and the content size is also the touch area.
Ptr<MenuItemSprite> MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                           Callback cb) {
    Ptr<MenuItemSprite> item(new MenuItemSprite());
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(cb));
    return item;
}

namespace {

// Puts an image into its item: bottom-left at the item's origin.
void placeImage(Node* item, Ptr<Node>& slot, Node* image) {
    // Setting the current image again must change nothing; going on would detach and clean up the
    // very node that is to stay.
    if (image == slot.get()) return;
    if (slot) item->removeChild(slot, true);
    // The slot takes its reference before the image leaves its old parent, which may hold the only
    // other one; in the reverse order the image could be destroyed on removal.
    slot = Ptr(image);
    if (!image) return;
    if (image->getParent()) {
        logWarning("MenuItemSprite: the %s already has a parent; taking it over",
                   image->getClassName());
        image->removeFromParentAndCleanup(false);
    }
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    item->addChild(image);
}

}  // namespace

void MenuItemSprite::setNormalImage(Node* n) {
    placeImage(this, normal, n);
    // Only the normal image sets the item's size, so a larger selected image does not widen the
    // touch area. Clearing the normal image keeps the last size.
    if (normal) setContentSize(normal->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* n) {
    placeImage(this, selectedImage, n);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* n) {
    placeImage(this, disabled, n);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImagesVisibility();
}

// One image shows at a time; a missing selected or disabled image leaves the normal one.
void MenuItemSprite::updateImagesVisibility() {
    // Disabled wins over selected. With neither extra image set, the normal one stays up in every
    // state; with no normal image, a plain item shows nothing.
    Node* shown = normal;
    if (!enabled && disabled) {
        shown = disabled;
    } else if (enabled && isSelectedState && selectedImage) {
        shown = selectedImage;
    }
    for (Node* n : {normal.get(), selectedImage.get(), disabled.get()})
        if (n) n->setVisible(n == shown);
}

// ---- MenuItemImage ----

Ptr<MenuItemImage> MenuItemImage::create(const std::string& normalFile,
                                         const std::string& selectedFile, Callback cb) {
    return create(normalFile, selectedFile, std::string(), std::move(cb));
}

Ptr<MenuItemImage> MenuItemImage::create(const std::string& normalFile,
                                         const std::string& selectedFile,
                                         const std::string& disabledFile, Callback cb) {
    Ptr<MenuItemImage> item(new MenuItemImage());
    item->setNormalImage(Sprite::create(normalFile));
    // The same picture for both looks needs no second sprite.
    if (!selectedFile.empty() && selectedFile != normalFile)
        item->setSelectedImage(Sprite::create(selectedFile));
    if (!disabledFile.empty()) item->setDisabledImage(Sprite::create(disabledFile));
    item->setCallback(std::move(cb));
    return item;
}

// ---- MenuItemToggle ----

Ptr<MenuItemToggle> MenuItemToggle::createWithCallback(Callback cb,
                                                       std::initializer_list<MenuItem*> list) {
    Ptr<MenuItemToggle> t(new MenuItemToggle());
    t->anchor = Vec2(0.5f, 0.5f);
    for (MenuItem* i : list)
        if (i) t->addSubItem(i);
    t->setCallback(std::move(cb));
    return t;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    item->setEnabled(enabled);
    // The list owns the sub-items, which keeps those not shown alive while they have no parent.
    // Only the first is shown at once; later ones wait for their index.
    items.emplace_back(item);
    if (items.size() == 1) setSelectedIndex(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return index < items.size() ? items[index].get() : nullptr;
}

// The shown sub-item is the toggle's only child, centred in it.
void MenuItemToggle::setSelectedIndex(unsigned i) {
    // The index is unsigned, so this one test covers the whole range, and an empty toggle refuses
    // every index.
    if (i >= items.size()) {
        logWarning("MenuItemToggle: index %u out of range (%zu items)", i, items.size());
        return;
    }
    MenuItem* old = getSelectedItem();
    if (old && old->getParent() == this && i != index) {
        // The pressed look is cleared before the item is detached, or it would still look pressed
        // when its turn comes round again.
        if (old->isSelected()) old->unselected();
        removeChild(old, false);
    }
    index = i;
    MenuItem* now = items[i];
    if (now->getParent() != this) {
        if (now->getParent()) now->removeFromParentAndCleanup(false);
        addChild(now);
    }
    Size s = now->getContentSize();
    // The toggle takes on the size of the shown item, so its touch area can change with each
    // switch. A 100 by 40 sub-item is placed at (50, 20), the middle of the toggle.
    setContentSize(s);
    now->setPosition(s.width / 2, s.height / 2);
    if (isSelectedState) now->selected();
}

void MenuItemToggle::activate() {
    // The base method checks this too, but only after the index would have moved on.
    if (!enabled) return;
    // The index advances before the callback runs, and also when no callback is set. With two
    // items, index 1 gives (1 + 1) % 2 = 0; a single item stays at 0.
    if (!items.empty()) setSelectedIndex((index + 1) % unsigned(items.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* i = getSelectedItem()) i->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* i = getSelectedItem()) i->unselected();
}

void MenuItemToggle::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    // Hidden sub-items are updated as well, so whichever is shown next already has the right
    // state.
    for (auto& i : items) i->setEnabled(on);
}

// ---- Menu ----

Menu::Menu() {
    // Items at (0, 0) sit in the middle of the screen until the menu is moved.
    Size vis = Director::getInstance()->getVisibleSize();
    Vec2 origin = Director::getInstance()->getVisibleOrigin();
    position = Vec2(origin.x + vis.width / 2, origin.y + vis.height / 2);
    listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The handlers capture a plain pointer. A counted one would make the menu and its listener own
    // each other, and neither would be freed.
    listener->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
}

Ptr<Menu> Menu::create() {
    return Ptr<Menu>(new Menu());
}

Ptr<Menu> Menu::create(std::initializer_list<MenuItem*> list) {
    Ptr<Menu> m(new Menu());
    for (MenuItem* i : list)
        if (i) m->addChild(i);
    return m;
}

void Menu::addChild(Node* child) {
    Layer::addChild(child);
}

void Menu::addChild(Node* child, int localZOrder) {
    Layer::addChild(child, localZOrder);
}

void Menu::addChild(Node* child, int localZOrder, int childTag) {
    // This only warns: the child is still added, and the align methods give it a place in the row
    // or column.
    if (child && !dynamic_cast<MenuItem*>(child))
        logWarning("Menu: a %s is not a menu item; it will not take touches",
                   child->getClassName());
    Layer::addChild(child, localZOrder, childTag);
}

void Menu::onEnter() {
    Layer::onEnter();
    // Registered on every entry: a cleanup on removal drops the listener.
    if (Director* d = Director::getInstanceIfAlive())
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Menu::onExit() {
    // Without this the item would still look pressed on the next entry, and the tracking flag left
    // set would make touchBegan refuse every new touch.
    stopTracking();
    Layer::onExit();
}

void Menu::stopTracking() {
    // The local reference keeps the item alive once the member is cleared. The menu is already
    // idle when the virtual unselected() runs.
    Ptr<MenuItem> item = selectedItem;
    selectedItem = nullptr;
    tracking = false;
    if (item) item->unselected();
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    Vec2 p = touch->getLocation();
    // Front-most first: the reverse of the drawing order.
    auto& kids = const_cast<Menu*>(this)->children;
    const_cast<Menu*>(this)->sortChildrenIfNeeded();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        // Skipped items do not block: a touch on a disabled item can still reach an enabled one
        // behind it.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space takes its rotation and scale into account.
        Vec2 local = item->convertToNodeSpace(p);
        Size s = item->getContentSize();
        if (local.x >= 0 && local.x <= s.width && local.y >= 0 && local.y <= s.height) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // One press at a time: while a finger is tracked, a second one is refused.
    if (!enabled || tracking || !running) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    selectedItem = Ptr(item);
    tracking = true;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking) return;
    // Sliding off all items leaves tracking on with no selected item, so sliding back selects
    // again. A press may begin on one item and end on another, which then activates. Disabling the
    // menu mid-press clears the look at the next move.
    MenuItem* item = enabled ? getItemForTouch(touch) : nullptr;
    if (item == selectedItem.get()) return;
    if (selectedItem) selectedItem->unselected();
    selectedItem = Ptr(item);
    if (item) item->selected();
}

void Menu::touchEnded(Touch*) {
    if (!tracking) return;
    Ptr<Menu> keep(this);  // the item's callback may remove the menu
    Ptr<MenuItem> item = selectedItem;
    // The press is fully cleared before the callback runs, so code called from it finds the menu
    // idle and may remove or disable it.
    selectedItem = nullptr;
    tracking = false;
    if (!item) return;
    item->unselected();
    // A menu switched off during the press does not fire.
    if (enabled && item->getParent() == this) item->activate();
}

void Menu::touchCancelled() {
    stopTracking();
}

void Menu::alignItemsVertically(float padding) {
    sortChildrenIfNeeded();
    // The loop adds a gap after each item, one too many, so the sum starts one gap short. Three
    // items 40 high with padding 5 give -5 + 3 * 45 = 130; the centres land at 45, 0 and -45,
    // first in sorted order at the top.
    float height = -padding;
    for (auto& c : children) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (auto& c : children) {
        float h = c->getContentSize().height * c->getScaleY();
        // The position is taken as the item's centre, which matches the centre anchor that
        // MenuItem sets. Hidden children keep their place too.
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    sortChildrenIfNeeded();
    float width = -padding;
    for (auto& c : children) width += c->getContentSize().width * c->getScaleX() + padding;
    // Widths 100 and 60 with padding 10 total 170, so x starts at -85 and the centres land at -35
    // and 55.
    float x = -width / 2;
    for (auto& c : children) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace engine
