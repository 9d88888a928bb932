// The headless engine demo: a small scene with actions, a timer, a tap and a fade, run for a few
// seconds of fixed 60 Hz frames, printing what happened.
#include "engine/actions/Actions.h"
#include "engine/base/Design.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

#include <cstdio>

using namespace engine;

namespace {

// One is added because the count stands at the frames already finished. Ahead of the 70th step, 69
// are done, so the line reads frame 70 and t=1.167 s.
double now(Director* director) { return double(director->getTotalFrames() + 1) / 60.0; }

void say(Director* director, const char* what) {
    std::printf("  frame %3lu  t=%.3f s  %s\n", director->getTotalFrames() + 1, now(director), what);
}

Scene* makeFirstScene(Director* director) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);

    Node* jewel = Node::create();
    jewel->setContentSize(Size(80, 80));
    jewel->setAnchorPoint(Vec2(0.5f, 0.5f));
    jewel->setPosition(design::kCentreX, 900);
    layer->addChild(jewel, 1, "jewel");
    // The steps run one after another: 0.15 s of falling, 0.5 s of hopping and 0.3 s for the
    // growth and fade together, 0.95 s in all or about 57 frames, so the jewel is gone before the
    // tap at frame 70. The fall takes y from 900 to 810, and the two hops move x by 120 and come
    // down at the same height. RemoveSelf has to stay last, since the callbacks before it still
    // use the jewel. The closing nullptr ends the argument list.
    jewel->runAction(Sequence::create(
        EaseSineIn::create(MoveBy::create(0.15f, Vec2(0, -90))),
        CallFunc::create([director] { say(director, "jewel landed after its 0.15 s fall"); }),
        JumpBy::create(0.5f, Vec2(120, 0), 60, 2),
        CallFunc::create([director, jewel] {
            char text[96];
            std::snprintf(text, sizeof text, "jewel finished two hops at (%.0f, %.0f)",
                          jewel->getPositionX(), jewel->getPositionY());
            say(director, text);
        }),
        Spawn::create(ScaleTo::create(0.3f, 1.5f), FadeOut::create(0.3f), nullptr),
        CallFunc::create([director] { say(director, "jewel grew and faded out"); }),
        RemoveSelf::create(), nullptr));

    Node* spinner = Node::create();
    spinner->setPosition(200, 300);
    layer->addChild(spinner);
    // Half a second a quarter turn, repeated without end, so each report of the 0.5 s timer below
    // should show about 90 degrees more than the last.
    spinner->runAction(RepeatForever::create(RotateBy::create(0.5f, 90)));

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [director](Touch* touch, Event*) {
        char text[96];
        std::snprintf(text, sizeof text, "tap claimed at design point (%.0f, %.0f)",
                      touch->getLocation().x, touch->getLocation().y);
        say(director, text);
        // Returning true claims the touch, which is what brings its end to onTouchEnded below.
        return true;
    };
    listener->onTouchEnded = [director](Touch*, Event*) {
        say(director, "tap ended: fading to the second scene");
        Scene* next = Scene::create();
        // This timer is set on the new scene, so it does not depend on the one being replaced.
        next->scheduleOnce([director](float) { say(director, "second scene's first timer"); }, 0.25f, "hello");
        // The fade is itself the scene handed to the director and carries the next one inside. Its
        // 0.6 s take 36 frames, and a tap at frame 70 of 180 leaves ample room for them.
        director->replaceScene(TransitionFade::create(0.6f, next));
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);

    layer->schedule([director, spinner](float) {
        char text[96];
        std::snprintf(text, sizeof text, "timer: the spinner has turned %.0f degrees", spinner->getRotation());
        say(director, text);
    }, 0.5f, "report");
    return scene;
}

}  // namespace

int main() {
    std::printf("Gleamora headless engine demo (no game yet, no window): a scene graph driven by\n"
                "actions, timers and queued input at a fixed 60 Hz, drawn into the null renderer.\n\n");
    Director* director = Director::getInstance();
    director->getNullRenderer()->setCountsQuads(true);  // the summary tells how many quads were drawn
    // At half size one window pixel spans two design units, so the tap queued at window x 192 is
    // reported at design x 384.
    director->setFrameSize(Size(design::kCentreX, design::kCentreY));  // half the design size
    director->runWithScene(makeFirstScene(director));

    const int totalFrames = 180;
    for (int frame = 1; frame <= totalFrames; ++frame) {
        if (frame == 70) {
            say(director, "queueing a tap at window pixel (192, 339)");
            // Both halves of the tap are queued before the step, at the same point, so this very
            // frame can deliver them.
            director->queueTouchInWindow(TouchPhase::Began, Vec2(192, 339));
            director->queueTouchInWindow(TouchPhase::Ended, Vec2(192, 339));
        }
        director->stepFrame(1.0f / 60);
    }
    std::printf("\nRan %lu frames (%.1f s of game time); the null renderer drew %zu quads.\n",
                director->getTotalFrames(), director->getTotalFrames() / 60.0,
                director->getNullRenderer()->quadsTotal());
    // The summary above reads its counts before the director is ended and reset.
    director->end();
    director->reset();
    return 0;
}
