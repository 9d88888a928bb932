// Reference counting: the autorelease pool, failed inits, RefPtr and adopting a reference.
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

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
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, RefPtrHoldsOneReferenceAcrossCopyMoveAndReassign) {
    int deaths = 0;
    auto* object = new Counted(&deaths);
    {
        auto a = engine::RefPtr<Counted>::adopt(object);  // the RefPtr is now the only owner
        EXPECT_EQ(object->getReferenceCount(), 1u);
        engine::RefPtr<Counted> b = a;
        EXPECT_EQ(object->getReferenceCount(), 2u);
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

TEST(Ref, AdoptTakesOverTheCallersReferenceAndNullStaysNull) {
    int deaths = 0;
    auto* object = new Counted(&deaths);
    object->retain();  // one for the caller, one to watch it with
    {
        auto held = engine::RefPtr<Counted>::adopt(object);
        EXPECT_EQ(held.get(), object);
        EXPECT_EQ(object->getReferenceCount(), 2u);
    }
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(engine::RefPtr<Counted>::adopt(nullptr));
}

// In the forked child of the death test: a block the pool kept is handed out again while pooling,
// and never once pooling has stopped. The exit code names the first check that failed.
int poolChecks() {
    int deaths = 0;
    Counted* first = new Counted(&deaths);
    void* kept = first;
    first->release();
    Counted* again = new Counted(&deaths);
    if (static_cast<void*>(again) != kept) return 1;
    again->release();
    engine::Ref::stopPooling();
    std::vector<Counted*> later;
    for (int i = 0; i < 8; ++i) {
        later.push_back(new Counted(&deaths));
        if (static_cast<void*>(later.back()) == kept) return 2;
    }
    for (Counted* object : later) object->release();
    return deaths == 10 ? 0 : 3;
}

TEST(Ref, StoppedPoolNeverHandsOutWhatItKept) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds have no pool";
#endif
    EXPECT_EXIT(::_exit(poolChecks()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
