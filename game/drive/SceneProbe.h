// What the tools that drive the game (the simulator, the script driver) ask of the running scene:
// its nodes in drawing order, its open dialogs, and whether its scenes and dialogs wait for the
// player. Each tool judges the board's own rest in its own way on top of this.
#pragma once

#include <vector>

class GamePlayScene;
class Popup;

namespace engine {
class Node;
}

namespace sceneprobe {

/// `root` and every node below it in drawing order (children by z order, in insertion order
/// among equals): the last of them is drawn on top.
std::vector<engine::Node*> inDrawingOrder(engine::Node* root);
/// The node and all its ancestors are visible.
bool visibleInTree(const engine::Node* node);
/// The dialogs of the running scene from bottom to top (a dialog sliding out is still there).
std::vector<Popup*> openDialogs();
/// Nothing but the player moves the game on, as far as scenes and dialogs go: no scene
/// transition, no dialog dropping in or sliding out, no win dialog still building its buttons,
/// and, when `play` is the running scene's, no lose dialog on its way and no result still to come
/// (the end check and the bonus phase of a level that has ended).
bool flowWaitsForPlayer(const GamePlayScene* play);

}  // namespace sceneprobe
