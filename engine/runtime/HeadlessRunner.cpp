// HeadlessRunner: launch, fixed steps, reset.
#include "engine/runtime/HeadlessRunner.h"

#include "engine/runtime/Director.h"

namespace engine {

// Steps the shared director by hand: a positive `frames` is only an upper limit, since the
// director ending stops the loop early, and a failed launch resets the director too.
int runHeadless(Application& app, int frames) {
    Director* director = Director::getInstance();
    director->setRenderer(nullptr);
    if (!app.applicationDidFinishLaunching()) {
        director->reset();
        return 1;
    }
    const float dt = static_cast<float>(director->getAnimationInterval());
    for (int i = 0; (frames <= 0 || i < frames) && !director->isEnded(); ++i) director->stepFrame(dt);
    director->reset();
    return 0;
}

}  // namespace engine
