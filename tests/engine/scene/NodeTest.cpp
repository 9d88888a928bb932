// Node hierarchy, drawing order, coordinate conversion, colour cascade and ownership.
#include "engine/actions/IntervalActions.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "tests/engine/support/EngineFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::EngineFixture;

/// Records its name into a shared list when drawn.
struct Recorder : Node {
    // A borrowed pointer to the test's own list, which must outlive every frame that draws this
    // node. draw() uses it unchecked, so build a Recorder through make().
    std::vector<std::string>* drawn = nullptr;
    // The node comes back autoreleased, with no reference for the caller to give up. Add it to a
    // parent before stepping a frame, because the frame drains the pool.
    static Recorder* make(const std::string& name, std::vector<std::string>* drawn) {
        auto* node = new Recorder;
        node->setName(name);
        node->drawn = drawn;
        node->autorelease();
        return node;
    }
    void draw(Renderer&, const AffineTransform&) override { drawn->push_back(getName()); }
};

/// Drawing order is what these tests look at: the null renderer is asked to draw.
class NodeTest : public EngineFixture {
protected:
    // The base SetUp goes first because it resets the director and starts the scene. Counting
    // quads then makes the null renderer go through draw(), which Recorder needs to record
    // anything.
    void SetUp() override {
        EngineFixture::SetUp();
        director()->getNullRenderer()->setCountsQuads(true);
    }
};

TEST_F(NodeTest, EqualZKeepsInsertionOrderAndNegativeZDrawsBelowTheParent) {
    std::vector<std::string> drawn;
    Recorder* parent = Recorder::make("parent", &drawn);
    scene->addChild(parent);
    // The names carry their z. Children below 0 come before the parent, the rest after it in
    // rising z, and insertion order decides ties: d-1, the parent, a0 c0 f0 at z 0, then b2 e2 at
    // z 2.
    parent->addChild(Recorder::make("a0", &drawn), 0);
    parent->addChild(Recorder::make("b2", &drawn), 2);
    parent->addChild(Recorder::make("c0", &drawn), 0);
    parent->addChild(Recorder::make("d-1", &drawn), -1);
    parent->addChild(Recorder::make("e2", &drawn), 2);
    parent->addChild(Recorder::make("f0", &drawn), 0);
    frames(1);
    EXPECT_EQ(drawn, (std::vector<std::string>{"d-1", "parent", "a0", "c0", "f0", "b2", "e2"}));

    // A reordered child goes after the others of its new z.
    parent->getChildByName("a0")->setLocalZOrder(2);
    // The list only grows, so without this the second frame's names would follow the first
    // frame's.
    drawn.clear();
    frames(1);
    EXPECT_EQ(drawn, (std::vector<std::string>{"d-1", "parent", "c0", "f0", "b2", "e2", "a0"}));
}

// Headless frames build no quads but keep children in drawing order, as a drawn frame does:
// game code that walks the children sees the same order either way.
TEST_F(NodeTest, AFrameDrawnIntoNothingSortsChildrenAsADrawnOneDoes) {
    director()->getNullRenderer()->setCountsQuads(false);
    auto names = [](const Node* node) {
        std::vector<std::string> out;
        for (const Node* child : node->getChildren()) out.push_back(child->getName());
        return out;
    };
    Node* holder = Node::create();
    scene->addChild(holder);
    Node* hidden = Node::create();
    holder->addChild(hidden);
    // Added in the wrong order on purpose, z 2 before z 0, so the list shows whether a frame has
    // sorted it.
    hidden->addChild(Node::create(), 2, "late");
    hidden->addChild(Node::create(), 0, "early");
    hidden->setVisible(false);
    Node* deep = Node::create();
    holder->addChild(deep);
    Node* inner = Node::create();
    deep->addChild(inner);
    inner->addChild(Node::create(), 1, "one");
    inner->addChild(Node::create(), -1, "minus");
    frames(1);
    EXPECT_EQ(names(inner), (std::vector<std::string>{"minus", "one"}));
    EXPECT_EQ(names(hidden), (std::vector<std::string>{"late", "early"}));  // hidden: not visited

    // Both lists are now out of order for different reasons: "minus" moves from -1 to 5, past
    // "one" at 1, while "hidden" gets its first visit and so its first sort.
    inner->getChildByName("minus")->setLocalZOrder(5);
    hidden->setVisible(true);
    frames(1);
    EXPECT_EQ(names(inner), (std::vector<std::string>{"one", "minus"}));
    EXPECT_EQ(names(hidden), (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(director()->getNullRenderer()->quadsTotal(), 0u);
}

TEST_F(NodeTest, InvisibleNodesDrawNothingBelowThem) {
    std::vector<std::string> drawn;
    Recorder* parent = Recorder::make("parent", &drawn);
    // The child itself stays visible. The empty list therefore shows that the parent's flag alone
    // stops the walk for everything below it.
    parent->addChild(Recorder::make("child", &drawn));
    scene->addChild(parent);
    parent->setVisible(false);
    frames(1);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(NodeTest, LookupByNameTagAndRecursiveFind) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    // The type of the third argument picks the overload: a string sets the name, an integer sets
    // the tag.
    parent->addChild(child, 0, "child");
    child->addChild(grandchild, 0, 42);
    grandchild->setName("deep");
    EXPECT_EQ(parent->getChildByName("child"), child);
    EXPECT_EQ(child->getChildByTag(42), grandchild);
    // getChildByName looks at direct children only, so the grandchild is found by findChild, which
    // goes down the tree.
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);
    EXPECT_EQ(parent->findChild("deep"), grandchild);
    EXPECT_EQ(parent->findChild("missing"), nullptr);
}

TEST_F(NodeTest, ConvertToNodeSpaceRoundTripsThroughARotatedScaledParent) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setPosition(300, 400);
    parent->setRotation(30);
    parent->setScale(2, 0.5f);
    Node* child = Node::create();
    child->setContentSize(Size(40, 40));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(50, 20);
    child->setRotation(-75);
    child->setScale(1.5f);
    parent->addChild(child);
    scene->addChild(parent);

    for (Vec2 world : {Vec2(0, 0), Vec2(310, 420), Vec2(-50, 900), Vec2(768, 1356)}) {
        // The point goes through the inverse of both nodes' transforms and back again in floats,
        // hence the looser tolerance here than for the anchor check below.
        Vec2 local = child->convertToNodeSpace(world);
        Vec2 back = child->convertToWorldSpace(local);
        EXPECT_NEAR(back.x, world.x, 1e-2f);
        EXPECT_NEAR(back.y, world.y, 1e-2f);
        // The AR form measures from the anchor instead of the corner. For a 40x40 child anchored
        // at its middle that is 20 less on each axis.
        Vec2 ar = child->convertToNodeSpaceAR(world);
        EXPECT_NEAR(ar.x, local.x - 20, 1e-3f);
        EXPECT_NEAR(ar.y, local.y - 20, 1e-3f);
    }
    // The parent's anchor is its centre and rotation is clockwise: its local (200, 50), the
    // middle of its right edge, lies 100 * 2 to the right of the centre turned 30 degrees down.
    Vec2 edge = parent->convertToWorldSpace(Vec2(200, 50));
    // In numbers: x is 300 + 200 * 0.866 = 473.2 and y is 400 - 200 * 0.5 = 300. A
    // counter-clockwise rotation would give y = 500.
    EXPECT_NEAR(edge.x, 300 + 200 * std::cos(degreesToRadians(30)), 1e-3f);
    EXPECT_NEAR(edge.y, 400 - 200 * std::sin(degreesToRadians(30)), 1e-3f);
}

TEST_F(NodeTest, BoundingBoxAndIgnoredAnchor) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200, 200);
    node->setScale(2);
    // Scaled by 2 the box is 200x100, and its centre sits at (200, 200), so the origin is 200 -
    // 100 = 100 and 200 - 50 = 150.
    Rect box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 100);
    EXPECT_FLOAT_EQ(box.origin.y, 150);
    EXPECT_FLOAT_EQ(box.size.width, 200);
    EXPECT_FLOAT_EQ(box.size.height, 100);
    node->setScale(1);
    node->setIgnoreAnchorPointForPosition(true);
    // With the anchor ignored the corner itself sits at the position, so x is 200 and not 200 - 50
    // = 150.
    EXPECT_FLOAT_EQ(node->getBoundingBox().origin.x, 200);
}

TEST_F(NodeTest, OpacityAndColourCascadeToDisplayedValues) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // Displayed opacity is own times parent's over 255: 128 * 128 / 255 = 64.25, kept as 64. The
    // child's own value stays 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    // Each channel multiplies on its own: 255 * 128 / 255 = 128, 0 * 255 / 255 = 0, 128 * 255 /
    // 255 = 128.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
    // A child added after the parent was faded must take on the parent's opacity at addChild, with
    // no later setter call to push it down.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(false);
    // With the cascade off the child falls back to its own 128 instead of 64. No frame is stepped
    // in this test, so the setters must update displayed values themselves.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, AMovedNodeAndItsChildrenShowTheirNewParentsColours) {
    Node* faded = Node::create();
    Node* plain = Node::create();
    Node* moved = Node::create();
    Node* leaf = Node::create();
    faded->setOpacity(128);
    faded->setColor(Color3B(0, 255, 255));
    moved->addChild(leaf);
    faded->addChild(moved);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    RefPtr<Node> keep(moved);  // off the tree for a while
    moved->removeFromParentAndCleanup(false);
    moved->setOpacity(255);  // alone, it shows its own values at once
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    // Attaching again must refresh the whole subtree: the leaf is two levels below the faded node
    // and still has to show 128.
    faded->addChild(moved);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(0, 255, 255));
    moved->removeFromParentAndCleanup(false);
    // Nothing is set between leaving the faded parent and joining the plain one, so the old tint
    // can only go through the move itself.
    plain->addChild(moved);
    EXPECT_EQ(moved->getDisplayedOpacity(), 255);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE);
    moved->setOpacity(255);  // the same again changes nothing
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
}

TEST_F(NodeTest, ObjectsAreFreedWhenTheirLastReferenceGoes) {
    int deaths = 0;
    Node* parent = enginetest::Counted<>::make(&deaths);
    Node* child = enginetest::Counted<>::make(&deaths);
    Node* kept = enginetest::Counted<>::make(&deaths);
    parent->addChild(child);
    parent->addChild(kept);
    // This reference belongs to the test and is given up by the release() near the end. It alone
    // keeps the node alive once its parent dies.
    kept->retain();
    scene->addChild(parent);
    // Ten seconds long, so the action is still running when the child is removed.
    child->runAction(MoveBy::create(10, Vec2(1, 1)));
    frames(1);  // the pool drained: the tree lives through the scene alone
    EXPECT_EQ(deaths, 0);
    parent->removeFromParent();
    EXPECT_EQ(deaths, 2);  // parent and child; the actions did not keep the child
    // The dying parent must clear its children's back pointers, or a retained child would point at
    // freed memory.
    EXPECT_EQ(kept->getParent(), nullptr);
    kept->release();
    EXPECT_EQ(deaths, 3);
}

TEST_F(NodeTest, RemoveWithoutCleanupKeepsActionsForLater) {
    Node* node = Node::create();
    scene->addChild(node);
    // Keeps the node alive while it is off the scene, since the frames stepped there drain the
    // pool. The release() at the end balances it.
    node->retain();
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    // 30 frames of 1/60 s are half of the one-second move, so x is about 30.
    frames(30);
    node->removeFromParentAndCleanup(false);
    frames(10);  // off the scene: its actions wait
    // The move covers one unit a frame, so had the ten frames off the scene counted, x would be
    // near 40, well outside the tolerance.
    EXPECT_NEAR(node->getPositionX(), 30, 0.5f);
    scene->addChild(node);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3f);
    node->removeFromParent();  // with cleanup
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

}  // namespace
