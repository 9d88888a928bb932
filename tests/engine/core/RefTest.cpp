/*
 * Checks object lifetimes by counting destructor runs in an int that belongs to the test, which
 * stays readable after the object is gone. The tests cover the autorelease pool's reference, a
 * failed init and the smart pointer's share of ownership.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

namespace {

struct Counted : engine::Ref {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    bool init() { return true; }
    ~Counted() override { ++*deaths_; }
    int* deaths_;
};

struct FailsInit : engine::Ref {
    explicit FailsInit(int* deaths) : deaths_(deaths) {}
    bool init() { return false; }
    ~FailsInit() override { ++*deaths_; }
    int* deaths_;
};

TEST(Ref, AutoreleasedObjectDiesWhenPoolDrainsUnlessRetained) {
    int deaths = 0;
    auto* kept = engine::createAutoreleased<Counted>(&deaths);
    auto* dropped = engine::createAutoreleased<Counted>(&deaths);
    // Raises the count to 2, so clearing the pool leaves this object at 1 while the other drops to
    // 0.
    kept->retain();
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(dropped));
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, FailedInitFreesTheObjectAndReturnsNull) {
    int deaths = 0;
    EXPECT_EQ(engine::createAutoreleased<FailsInit>(&deaths), nullptr);
    // The pool was not cleared here, so the object died inside the create call.
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, RefPtrHoldsOneReferenceAcrossCopyMoveAndReassign) {
    int deaths = 0;
    auto* object = new Counted(&deaths);
    {
        engine::RefPtr<Counted> a(object);
        object->release();  // the RefPtr is now the only owner
        engine::RefPtr<Counted> b = a;
        EXPECT_EQ(object->getReferenceCount(), 2u);
        // The move hands over b's reference, so the count stays at 2.
        engine::RefPtr<Counted> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        c = c.get();  // self-assignment keeps the object alive
        EXPECT_EQ(object->getReferenceCount(), 2u);
        a.reset();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

}  // namespace
