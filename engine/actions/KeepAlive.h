// Keeping an object alive for a while after its owner let it go, as an action of a node.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Holds `held` for `seconds` of `runner`'s action time: the reference goes when the time is up,
/// or sooner when the runner's actions are stopped (its cleanup, its destruction, the director's
/// reset). Pass `RefPtr<Ref>::adopt(object)` to hand over a reference the caller owns.
void keepAlive(Node* runner, RefPtr<Ref> held, float seconds);

}  // namespace engine
