// SceneProbe: the running scene's dialogs and whether it waits for the player.
#include "game/drive/SceneProbe.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "game/scenes/GamePlayScene.h"
#include "game/common/GameState.h"
#include "game/ui/dialogs/GameWinDialog.h"
#include "game/ui/Popup.h"

#include <algorithm>

namespace sceneprobe {

namespace {

void collect(engine::Node* node, std::vector<engine::Node*>& out) {
    out.push_back(node);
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

namespace {

// Where a node comes in the drawing order: from the root down, each node's z order and place
// among its siblings (siblings of one z order are drawn in the order they were added). False when
// the node is not in the tree under `root`.
bool drawingPath(const engine::Node* node, const engine::Node* root, std::vector<std::pair<int, std::size_t>>& path) {
    path.clear();
    for (; node != root; node = node->getParent()) {
        const engine::Node* parent = node->getParent();
        if (!parent) return false;
        const std::vector<engine::Node*>& siblings = parent->getChildren();
        const auto place = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), node) - siblings.begin());
        path.emplace_back(node->getLocalZOrder(), place);
    }
    std::reverse(path.begin(), path.end());
    return true;
}

}  // namespace

std::vector<Popup*> openDialogs() {
    // The dialogs are found among the popups that exist, not by walking the scene: the same
    // order as the drawing order's walk (a parent before its children, siblings by z order, then
    // by when they were added), at the cost of a few parent chains.
    const engine::Node* running = engine::Director::getInstance()->getRunningScene();
    std::vector<std::pair<std::vector<std::pair<int, std::size_t>>, Popup*>> found;
    if (running)
        for (Popup* popup : Popup::alive()) {
            std::vector<std::pair<int, std::size_t>> path;
            if (drawingPath(popup, running, path)) found.emplace_back(std::move(path), popup);
        }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Popup*> dialogs;
    for (const auto& entry : found) dialogs.push_back(entry.second);
    return dialogs;
}

bool flowWaitsForPlayer(const GamePlayScene* play) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || dynamic_cast<engine::TransitionScene*>(running)) return false;
    for (Popup* dialog : openDialogs()) {
        if (dialog->isShowing() || dialog->isClosing()) return false;
        if (auto* win = dynamic_cast<GameWinDialog*>(dialog); win && !win->_buttonsWired) return false;
    }
    if (!play || play->getParent() != running) return true;
    if (play->isLoseDialogPending()) return false;
    return !(GameState::_isEnded && !GameState::_isPaused);
}

}  // namespace sceneprobe
