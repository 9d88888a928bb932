// A game-side interval action built on the public base: created, cloned, reversed, sequenced.
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/scene/Node.h"
#include "tests/engine/support/EngineFixture.h"

namespace {

using namespace engine;
using enginetest::EngineFixture;

/// Moves along a straight line from `from` to `to`; the shape of a game's own motion action.
class LineTo : public ActionInterval {
public:
    static LineTo* create(float duration, const Vec2& from, const Vec2& to) {
        auto* action = new LineTo;
        if (!action->initWithDuration(duration, from, to)) {
            delete action;
            return nullptr;
        }
        action->autorelease();
        return action;
    }
    bool initWithDuration(float duration, const Vec2& from, const Vec2& to) {
        if (!ActionInterval::initWithDuration(duration)) return false;
        _from = from;
        _to = to;
        return true;
    }
    LineTo* clone() const override { return create(_duration, _from, _to); }
    LineTo* reverse() const override { return create(_duration, _to, _from); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
    }
    void update(float t) override {
        lastT = t;
        _target->setPosition(_from + (_to - _from) * t);
    }

    int starts = 0;
    float lastT = -1;

private:
    Vec2 _from, _to;
};

class CustomActionTest : public EngineFixture {};

TEST_F(CustomActionTest, ADerivedIntervalActionRunsLikeTheEnginesOwn) {
    EXPECT_EQ(LineTo::create(-0.5f, Vec2(), Vec2()), nullptr);

    Node* node = Node::create();
    scene->addChild(node);
    LineTo* line = LineTo::create(0.5f, Vec2(0, 0), Vec2(100, 50));
    ASSERT_NE(line, nullptr);
    line->retain();
    bool arrived = false;
    node->runAction(Sequence::create(EaseSineIn::create(line), CallFunc::create([&] { arrived = true; }),
                                     line->reverse(), nullptr));
    frames(30);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(line->starts, 1);
    EXPECT_FLOAT_EQ(line->lastT, 1);  // exactly 1 on the last frame
    // The reverse may already have had the sliver of frame time past 0.5 s.
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0);

    LineTo* copy = line->clone();
    EXPECT_NE(copy, line);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.5f);
    line->release();
}

}  // namespace
