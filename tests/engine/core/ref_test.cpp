// Ptr and Ref: what a share counts and when the object goes.
#include "engine/base/ref.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace enginetest {
namespace {

using engine::Ptr;
using engine::Ref;

struct Probe : Ref {
    explicit Probe(bool& freed) : freed(freed) {}
    ~Probe() override { freed = true; }
    bool& freed;
};
struct Derived : Probe {
    using Probe::Probe;
};

// A raw pointer becomes a share only when the code says so.
static_assert(!std::is_convertible_v<Probe*, Ptr<Probe>>);
static_assert(std::is_constructible_v<Ptr<Probe>, Probe*>);
static_assert(std::is_convertible_v<Ptr<Derived>, Ptr<Probe>>);
static_assert(std::is_convertible_v<std::nullptr_t, Ptr<Probe>>);

TEST(PtrTest, EachShareCountsOnceAndTheLastOneFreesTheObject) {
    bool freed = false;
    {
        Ptr<Probe> first(new Derived(freed));  // a fresh object starts at zero
        EXPECT_EQ(first->getReferenceCount(), 1);
        Ptr<Probe> fromRaw(first.get());
        Ptr<Probe> copy = fromRaw;
        EXPECT_EQ(first->getReferenceCount(), 3);
        Ptr<Probe> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(first->getReferenceCount(), 3);
        first.reset();
        fromRaw = nullptr;
        EXPECT_FALSE(freed);
        EXPECT_EQ(moved->getReferenceCount(), 1);
    }
    EXPECT_TRUE(freed);
}

TEST(PtrTest, AssigningFreesTheOldObjectAndKeepsTheNewOne) {
    bool oldFreed = false, newFreed = false;
    Ptr<Probe> p(new Probe(oldFreed));
    Ptr<Derived> other(new Derived(newFreed));
    p = other;
    EXPECT_TRUE(oldFreed);
    EXPECT_EQ(other->getReferenceCount(), 2);
    other.reset();
    EXPECT_FALSE(newFreed);
    p.reset();
    EXPECT_TRUE(newFreed);
}

}  // namespace
}  // namespace enginetest
