// Show, Hide, RemoveSelf and CallFunc.
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace engine {

// There is no init that could fail, so the success flag is simply true.
Show* Show::create() { return autoreleasedIf(new Show, true); }
void Show::update(float) {
    // The target is null before a start and after a stop; an update then does nothing.
    if (_target) _target->setVisible(true);
}
Show* Show::clone() const { return create(); }
// Always a Hide: the earlier visibility is not recorded, so a node that was visible before Show
// also ends up hidden.
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return autoreleasedIf(new Hide, true); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf;
    action->_cleanup = cleanup;
    return autoreleasedIf(action, true);
}
void RemoveSelf::update(float) {
    // With cleanup this can stop the running action itself, so _target may be null on return.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}
RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }
// A removal cannot be undone, so the reverse removes again with the same flag.
RemoveSelf* RemoveSelf::reverse() const { return create(_cleanup); }

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc;
    action->_function = std::move(function);
    return autoreleasedIf(action, true);
}
void CallFunc::update(float) {
    if (!_function) return;
    // The call-back may stop this action and drop the last reference to it.
    RefPtr<CallFunc> keep(this);
    _function();
}
CallFunc* CallFunc::clone() const { return create(_function); }
// The function has no known opposite; a reversed sequence calls the same one.
CallFunc* CallFunc::reverse() const { return create(_function); }

}  // namespace engine
