// Menus: pressed look, release, front-most first, disabled items, toggles, layout, removal.
#include "engine/nodes/menu.h"

#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/sprite.h"
#include "tests/engine/nodes/nodes_fixture.h"

namespace nodestest {
namespace {

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemImage;
using engine::MenuItemToggle;
using engine::Ptr;
using engine::TouchPhase;
using engine::Vec2;

// Sends touches through the real event dispatcher and records the results. Buttons add their name
// to `pressed`, and touches that no menu takes raise `behind`. Both run on through a test, so
// later checks include the earlier taps.
class MenuTest : public NodesTest {
  protected:
    void SetUp() override {
        NodesTest::SetUp();
        // The picture size sets the touch area: an item at (100, 100) covers x 80 to 120 and y 90
        // to 110, which the touch points in the tests rely on.
        writePng("btn/n.png", 40, 20, {}, 0xff0000ff);
        writePng("btn/s.png", 40, 20, {}, 0x00ff00ff);
        writePng("btn/d.png", 40, 20, {}, 0x808080ff);
        scene = startScene();
    }
    // A button centred at `at` that records its presses under `name`.
    Ptr<MenuItemImage> button(Vec2 at, const std::string& name) {
        auto item = MenuItemImage::create("btn/n.png", "btn/s.png", "btn/d.png",
                                          [this, name](engine::Ref*) { pressed.push_back(name); });
        item->setPosition(at);
        return item;
    }
    Ptr<Menu> menuWith(std::initializer_list<MenuItem*> items) {
        auto m = Menu::create(items);
        // A new menu sits in the middle of the screen. Moving it to the origin makes item
        // positions equal to screen positions.
        m->setPosition(0, 0);
        scene->addChild(m);
        return m;
    }
    void touch(TouchPhase phase, Vec2 p) {
        // Each phase uses touch id 1, so Moved and Ended belong to the touch that Began opened.
        director->getEventDispatcher()->dispatchTouch(phase, 1, p);
    }
    void tap(Vec2 p) {
        touch(TouchPhase::Began, p);
        touch(TouchPhase::Ended, p);
    }
    // A listener behind every menu that records the touches nobody swallowed.
    void listenBehind() {
        auto l = engine::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++behind;
            return true;
        };
        // Priority 1 places this listener after those of the menus, so it sees a touch when no
        // menu has swallowed it.
        director->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    }
    Ptr<engine::Scene> scene;
    std::vector<std::string> pressed;
    int behind = 0;
};

TEST_F(MenuTest, PressShowsTheSelectedPictureAndReleaseActivates) {
    auto item = button({100, 100}, "a");
    menuWith({item.get()});
    EXPECT_EQ(item->getContentSize(), engine::Size(40, 20));
    // Off the centre but still inside the item, which shows that the whole area counts.
    touch(TouchPhase::Began, {115, 108});
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    // The press changes just the look; the callback waits for the release.
    EXPECT_TRUE(pressed.empty());
    touch(TouchPhase::Ended, {115, 108});
    EXPECT_EQ(pressed, std::vector<std::string>{"a"});
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());
}

TEST_F(MenuTest, TouchesOffTheItemsPassThrough) {
    listenBehind();
    // The button's temporary pointer lasts until the end of this statement. After that the menu's
    // own reference keeps the item alive.
    menuWith({button({100, 100}, "a").get()});
    tap({121, 100});  // just right of the 40-wide item
    tap({300, 300});
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(behind, 2);
    tap({100, 100});
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_EQ(behind, 2);  // swallowed
}

TEST_F(MenuTest, TheFrontMostMenuTakesTheTouchAndSwallowsIt) {
    listenBehind();
    // Both menus have the same place and order values, so the one added later lies in front.
    auto back = menuWith({button({100, 100}, "back").get()});
    auto front = menuWith({button({100, 100}, "front").get()});
    tap({100, 100});
    EXPECT_EQ(pressed, std::vector<std::string>{"front"});
    // A higher global z puts the first menu in front.
    back->setGlobalZOrder(5);
    tap({100, 100});
    EXPECT_EQ(pressed, (std::vector<std::string>{"front", "back"}));
    EXPECT_EQ(behind, 0);
}

TEST_F(MenuTest, DisabledHiddenOrSwitchedOffItemsIgnoreTouches) {
    listenBehind();
    auto under = menuWith({button({100, 100}, "under").get()});
    auto item = button({100, 100}, "top");
    auto top = menuWith({item.get()});

    // The top item covers the other completely. Each tap that it ignores must therefore show up as
    // a press of "under".
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    item->activate();  // direct activation of a disabled item does nothing either
    tap({100, 100});
    EXPECT_EQ(pressed, std::vector<std::string>{"under"});

    item->setEnabled(true);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    item->setVisible(false);
    tap({100, 100});
    // Each state is put back before the next is tried, so each tap tests one cause: hidden item,
    // disabled menu, hidden menu. With the disabled item above, that makes four presses.
    item->setVisible(true);
    top->setEnabled(false);
    tap({100, 100});
    top->setEnabled(true);
    top->setVisible(false);
    tap({100, 100});
    EXPECT_EQ(pressed, (std::vector<std::string>{"under", "under", "under", "under"}));

    // The top menu is still hidden, so with this one disabled the tap reaches the listener behind.
    under->setEnabled(false);
    tap({100, 100});
    EXPECT_EQ(behind, 1);
}

TEST_F(MenuTest, DraggingOffCancelsAndOntoAnotherItemMovesThePress) {
    auto a = button({100, 100}, "a");
    auto b = button({200, 100}, "b");
    menuWith({a.get(), b.get()});
    touch(TouchPhase::Began, {100, 100});
    // x = 150 lies in the gap between the items, which cover 80 to 120 and 180 to 220.
    touch(TouchPhase::Moved, {150, 100});
    EXPECT_FALSE(a->isSelected());
    touch(TouchPhase::Ended, {150, 100});
    EXPECT_TRUE(pressed.empty());

    touch(TouchPhase::Began, {100, 100});
    // The press moves to the item now under the finger, and the release fires that one although
    // the touch began on the other.
    touch(TouchPhase::Moved, {200, 100});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    touch(TouchPhase::Ended, {200, 100});
    EXPECT_EQ(pressed, std::vector<std::string>{"b"});

    // A cancelled touch fires nothing.
    touch(TouchPhase::Began, {100, 100});
    touch(TouchPhase::Cancelled, {100, 100});
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MenuTest, ToggleCyclesItsStatesAndTheCallbackSeesTheNewOne) {
    auto on = MenuItemImage::create("btn/n.png", "btn/s.png");
    auto off = MenuItemImage::create("btn/d.png", "btn/s.png");
    std::vector<unsigned> seen;
    // The toggle passes itself as the sender and not the state item, which is why the cast is
    // valid. `seen` is captured by reference, so it is declared before the toggle and outlives it.
    auto toggle = MenuItemToggle::createWithCallback(
        [&seen](engine::Ref* sender) {
            seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
        },
        {on.get(), off.get()});
    toggle->setPosition(100, 100);
    menuWith({toggle.get()});
    EXPECT_EQ(toggle->getSelectedItem(), on.get());
    EXPECT_EQ(on->getParent(), toggle.get());
    EXPECT_EQ(toggle->getContentSize(), engine::Size(40, 20));

    touch(TouchPhase::Began, {100, 100});
    EXPECT_TRUE(on->isSelected());  // the shown state looks pressed
    touch(TouchPhase::Ended, {100, 100});
    // The index moves on before the callback runs, so the first release reports 1 and not 0. The
    // next tap wraps from the last state back to 0.
    EXPECT_EQ(seen, std::vector<unsigned>{1});
    EXPECT_EQ(toggle->getSelectedItem(), off.get());
    EXPECT_EQ(off->getParent(), toggle.get());
    // A state is the toggle's child just while it is shown.
    EXPECT_EQ(on->getParent(), nullptr);
    EXPECT_FALSE(on->isSelected());
    tap({100, 100});
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0}));

    // With two states, 7 is refused: the index stays as it was and one line is logged.
    toggle->setSelectedIndex(7);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(countLogsContaining("out of range"), 1);
    toggle->setEnabled(false);
    // Disabling the toggle also disables the state it shows.
    EXPECT_FALSE(on->isEnabled());
    tap({100, 100});
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(MenuTest, ACallbackMayRemoveItsMenuOrItsItem) {
    Ptr<Menu> menu;
    auto closer = MenuItemImage::create("btn/n.png", "btn/s.png", [&menu](engine::Ref*) {
        menu->removeFromParent();
        menu = nullptr;  // the last reference outside the dispatch
    });
    closer->setPosition(100, 100);
    menu = menuWith({closer.get()});
    // Leaves the menu as the item's owner. The callback then drops the last outside reference to
    // the menu during the dispatch, so menu and item must stay alive until the call has returned.
    closer = nullptr;
    tap({100, 100});
    EXPECT_EQ(menu, nullptr);
    tap({100, 100});  // nothing left to press

    int selfRemoved = 0;
    auto self = MenuItemImage::create("btn/n.png", "btn/s.png", [&selfRemoved](engine::Ref* s) {
        ++selfRemoved;
        static_cast<engine::Node*>(s)->removeFromParent();
    });
    self->setPosition(200, 200);
    auto other = menuWith({self.get()});
    self = nullptr;
    tap({200, 200});
    tap({200, 200});
    EXPECT_EQ(selfRemoved, 1);
    // Only the item left the scene; the menu stays, empty, and the second tap finds nothing.
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST_F(MenuTest, AMenuTakenOffStageForgetsItsPressAndWorksWhenBack) {
    auto item = button({100, 100}, "a");
    auto menu = menuWith({item.get()});
    touch(TouchPhase::Began, {100, 100});
    // Without cleanup the listener may stay, but the press must be dropped. The release that
    // follows then fires nothing, and the final count of two comes from the two taps.
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(item->isSelected());
    touch(TouchPhase::Ended, {100, 100});
    scene->addChild(menu);
    tap({100, 100});
    // Removed with cleanup its listener goes; it comes back with the menu.
    menu->removeFromParent();
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(menu), 0u);
    scene->addChild(menu);
    tap({100, 100});
    EXPECT_EQ(pressed, (std::vector<std::string>{"a", "a"}));
}

TEST_F(MenuTest, ItemsAreCentredAndAligned) {
    auto a = button({0, 0}, "a");
    auto b = button({0, 0}, "b");
    auto c = button({0, 0}, "c");
    auto m = Menu::create({a.get(), b.get(), c.get()});
    engine::Size vis = director->getVisibleSize();
    EXPECT_EQ(m->getPosition(), Vec2(vis.width / 2, vis.height / 2));
    m->alignItemsVertically(5);
    // Three heights of 20 and two gaps of 5 make 70. The first middle is at 35 - 10 = 25, with the
    // first item on top.
    EXPECT_EQ(a->getPosition(), Vec2(0, 25));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(0, -25));
    b->setScale(2);
    m->alignItemsHorizontally(10);
    // Scaling counts: widths 40, 80 and 40 with two gaps of 10 make 180. The first middle is at
    // -90 + 20 = -70.
    EXPECT_EQ(a->getPosition(), Vec2(-70, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(70, 0));
    // Centred on the screen, a tap in the middle presses the middle item.
    scene->addChild(m);
    tap({vis.width / 2, vis.height / 2});
    EXPECT_EQ(pressed, std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace nodestest
