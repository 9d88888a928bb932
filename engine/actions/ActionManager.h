// Runs the actions of every node, once per frame, in the order the nodes first ran one.
#pragma once

#include "engine/scene/NodeServices.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

/// Retains each action while it runs; knows targets without owning them (a node removes its
/// actions when it is cleaned up or freed). During `update` the target of the action being stepped
/// is kept alive, so an action may remove its own node. Actions added during `update` take their
/// first step in the next frame; actions removed during it are not stepped again.
class ActionManager : public NodeActions {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager() override;

    /// Starts `action` on `target`. `paused` sets the target's pause state (the node passes its own).
    void addAction(Action* action, Node* target, bool paused) override;
    void removeAction(Action* action) override;
    void removeActionByTag(int tag, Node* target) override;
    void removeAllActionsFromTarget(Node* target) override;
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const override;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const override;

    void pauseTarget(Node* target) override;
    void resumeTarget(Node* target) override;
    bool isTargetPaused(const Node* target) const;
    /// Actions still running on targets that are still there (paused ones too).
    std::size_t liveCount() const;

    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;  ///< null once the target is gone
        std::vector<Action*> actions;  ///< retained; a slot is null once its action was removed
        bool paused = false;
    };
    Element* find(const Node* target) const;
    void removeSlot(Element& element, std::size_t index);
    void compact();

    std::vector<Element*> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    bool _updating = false;
    /// Some slot was emptied or some element retired since the last compact.
    bool _needsCompact = false;
};

}  // namespace engine
