// Loading layouts with their timelines, setting images and texts on nodes that came from a layout,
// and moving a node to another layer, in one place for every floor above this one (the pieces, the
// board, the dialogs, the bars) and the tools. Every function accepts missing content: a missing
// file gives null, a null node is left alone.
#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// How a loaded layout's timeline is started.
enum class LayoutPlay {
    None,        ///< not started: the tree as the file describes it
    Once,        ///< the whole timeline once from frame 0
    Loop,        ///< the whole timeline looped from frame 0
    LoopNamed,   ///< the animation "animation0" looped
};

/// A fresh tree of `file` (autoreleased) with its timeline bound to it and started as asked, or
/// null when the file is missing or broken.
engine::Node* loadLayout(const std::string& file, LayoutPlay play);
/// The first node named `name` in the tree below `root` (depth first), or null.
engine::Node* findNamed(const engine::Node* root, const std::string& name);
/// Sets the text of a label or text widget; other nodes are left alone.
void setNodeText(engine::Node* node, const std::string& text);
/// Sets a sheet frame on a sprite or image widget; other nodes are left alone.
void setNodeImage(engine::Node* node, const std::string& frameName);
/// `value` as a decimal number ("%d").
std::string decimal(int value);
/// Moves `node` to `layer` without leaving its place on screen; its actions keep running.
/// Nothing when either is null or the node is already there.
void moveToLayer(engine::Node* node, engine::Node* layer);
