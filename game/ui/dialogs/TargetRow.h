// The row of target widgets the level-start, win and loss dialogs share: up to four targets,
// 100 points apart and centred on the layout's "TargetNodeBox".
#pragma once

#include "game/common/CandyAndTargetID.h"

namespace engine {
class Node;
}  // namespace engine

class TargetNode;

/// One target as a dialog shows it.
struct TargetRowEntry {
    CandyAndTargetID id = 0;
    int count = 0;        ///< the count shown; below 1 shows the done mark
    bool failed = false;  ///< shows the fail mark instead of the count
};

/// Spacing of the widgets along the row.
constexpr float kTargetRowSpacing = 100;

/// Puts a new `TargetNode` for each of the first `count` entries (0..4) into the node
/// "TargetNodeBox" below `root`: target i at x = (i + 0.5 - count / 2) x 100 and at the y of the
/// placeholder "Target<i+1>", which is hidden; the placeholders past `count` are hidden too. The
/// new widgets go into `nodes` (entries past `count` become null). Without a "TargetNodeBox"
/// nothing is laid out and `nodes` is all null.
void layOutTargetRow(engine::Node* root, const TargetRowEntry* entries, int count, TargetNode* nodes[4]);
