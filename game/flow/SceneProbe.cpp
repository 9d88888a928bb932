// SceneProbe: the running scene's dialogs and whether it waits for the player.
#include "game/flow/SceneProbe.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "game/flow/GamePlayScene.h"
#include "game/flow/GameState.h"
#include "game/flow/dialogs/GameWinDialog.h"
#include "game/flow/popup/Popup.h"

#include <algorithm>

namespace sceneprobe {

namespace {

// Depth first: a node is stored ahead of its whole subtree, so `node` must not be null;
// `inDrawingOrder` checks the root.
void collect(engine::Node* node, std::vector<engine::Node*>& out) {
    out.push_back(node);
    // A copy is sorted, so asking for the order leaves the node's own child list as it is.
    // Children with z orders 2, 1, 2 come out as the 1, then the two 2s in their old order.
    std::vector<engine::Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    for (engine::Node* child : children) collect(child, out);
}

}  // namespace

std::vector<engine::Node*> inDrawingOrder(engine::Node* root) {
    std::vector<engine::Node*> nodes;
    if (root) collect(root, nodes);
    return nodes;
}

bool visibleInTree(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

std::vector<Popup*> openDialogs() {
    std::vector<Popup*> dialogs;
    // Without a running scene the walk gets null and yields no nodes, so the result is empty.
    for (engine::Node* node : inDrawingOrder(engine::Director::getInstance()->getRunningScene()))
        if (auto* popup = dynamic_cast<Popup*>(node)) dialogs.push_back(popup);
    return dialogs;
}

bool flowWaitsForPlayer(const GamePlayScene* play) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // During a transition the running scene is the transition itself, so this is settled before
    // its dialogs are looked at.
    if (!running || dynamic_cast<engine::TransitionScene*>(running)) return false;
    for (Popup* dialog : openDialogs()) {
        if (dialog->isShowing() || dialog->isClosing()) return false;
        if (auto* win = dynamic_cast<GameWinDialog*>(dialog); win && !win->_buttonsWired) return false;
    }
    // The `GameState` flags are global, so they are consulted only for a play scene placed
    // directly in the running scene.
    if (!play || play->getParent() != running) return true;
    if (play->isLoseDialogPending()) return false;
    // An ended level that is not paused still has its result to come; once the pause flag is set
    // as well, the next step is the player's.
    return !(GameState::_isEnded && !GameState::_isPaused);
}

}  // namespace sceneprobe
