// The keep-alive helper: a delay and a call-back that owns the reference.
#include "engine/actions/KeepAlive.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"

#include <utility>

namespace engine {

void keepAlive(Node* runner, RefPtr<Ref> held, float seconds) {
    if (!runner) return;
    runner->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([held = std::move(held)] {})));
}

}  // namespace engine
