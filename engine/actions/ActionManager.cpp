// Steps every running action once per frame.
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

// Gives back the reference held on each action; the targets are not owned and are left alone.
ActionManager::~ActionManager() { removeAllActions(); }

// Null for a node without actions, and also for a retired element, because that is taken out of
// the map at once.
ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // stop() clears the target, so an action that has ended can be started again; only one still
    // running is turned away.
    if (action->getTarget()) {
        // Stepping one action object twice per frame would corrupt its progress.
        log("engine: runAction of an action that is already running is ignored");
        return;
    }
    // The mark spares nodes that never ran an action the map lookup. It is not cleared here, so a
    // marked node may still have no element and find decides.
    Element* element = target->hasEngineMark(Ref::kActionsMark) ? find(target) : nullptr;
    target->addEngineMark(Ref::kActionsMark);
    if (!element) {
        element = new Element;
        element->target = target;
        _elements.push_back(element);
        _byTarget.emplace(target, element);
    }
    // Applies to the whole target, so it also changes the state of actions already in this
    // element.
    element->paused = paused;
    // Retained and listed before it starts, so code run by startWithTarget already finds the
    // action in the manager.
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

// Empties the slot instead of erasing it, so the indexes used by update stay valid. The slot is
// cleared before stop(), so a nested removal finds null and cannot release the action twice;
// release comes last because stop() still needs the object.
void ActionManager::removeSlot(Element& element, std::size_t index) {
    Action* action = element.actions[index];
    if (!action) return;
    element.actions[index] = nullptr;
    _needsCompact = true;
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // Uses the original target because getTarget() is null after a stop. An action that was never
    // started has none, and find then returns null.
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    auto& actions = element->actions;
    auto it = std::find(actions.begin(), actions.end(), action);
    if (it != actions.end()) removeSlot(*element, std::size_t(it - actions.begin()));
    // During update the cleanup waits until the end, since update still holds an Element pointer
    // and a slot index.
    if (!_updating) compact();
}

// Removes one action at most: the first match in the order they were added.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag) {
            removeSlot(*element, i);
            break;
        }
    }
    if (!_updating) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    // The element is retired at once: the target may be on its way out (its destructor calls
    // this), and actions it runs from now on start a fresh element.
    _byTarget.erase(target);
    // A null target marks the element as retired: update and liveCount skip it, and compact
    // deletes it.
    element->target = nullptr;
    _needsCompact = true;
    // Stopping an action can run code that touches this list, so clear slot by slot.
    for (std::size_t i = 0; i < element->actions.size(); ++i) removeSlot(*element, i);
    if (!_updating) compact();
}

void ActionManager::removeAllActions() {
    for (std::size_t e = 0; e < _elements.size(); ++e) {
        Element* element = _elements[e];
        if (element->target) _byTarget.erase(element->target);
        element->target = nullptr;
        _needsCompact = true;
        for (std::size_t i = 0; i < element->actions.size(); ++i) removeSlot(*element, i);
    }
    if (!_updating) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    // Untagged actions all carry this value, so a search for it would return an arbitrary one.
    if (tag == Action::INVALID_TAG) return nullptr;
    Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    // Emptied slots stay in the list until compact, so its size could be too high.
    return std::size_t(std::count_if(element->actions.begin(), element->actions.end(),
                                     [](const Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    // Without an element nothing is remembered; addAction receives the pause state from its
    // caller.
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

std::size_t ActionManager::liveCount() const {
    std::size_t live = 0;
    for (const Element* e : _elements)
        if (e->target)
            for (const Action* a : e->actions) live += a ? 1 : 0;
    return live;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Fixed before the loop, so an element added by a step waits for the next frame. The vector
    // may grow meanwhile, but it stores pointers, so `element` stays valid.
    const std::size_t elementCount = _elements.size();
    for (std::size_t e = 0; e < elementCount; ++e) {
        Element* element = _elements[e];
        if (!element->target || element->paused) continue;
        RefPtr<Node> keepTarget(element->target);
        const std::size_t actionCount = element->actions.size();
        // The pause flag is read before each action, so a step that pauses its target also holds
        // back the later actions of this frame.
        for (std::size_t i = 0; i < actionCount && !element->paused; ++i) {
            Action* action = element->actions[i];
            if (!action) continue;
            // If the step removes this action, the manager's reference is gone; this one keeps the
            // object alive until the step has returned.
            RefPtr<Action> keepAction(action);
            action->step(dt);
            // A slot that no longer holds the action means it was removed during its own step, so
            // it must not be removed again.
            if (element->actions[i] == action && action->isDone()) removeSlot(*element, i);
        }
    }
    _updating = false;
    compact();
}

void ActionManager::compact() {
    // With no slot emptied and no element retired, there is nothing to take out.
    if (!_needsCompact) return;
    _needsCompact = false;
    // Moves the survivors forward in place, which keeps the update order: from A, B, C with B
    // empty, A and C remain.
    auto keep = _elements.begin();
    for (Element* element : _elements) {
        auto& actions = element->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty() || !element->target) {
            // A retired element left the map earlier, and its node may have a fresh element there
            // by now, so only elements with a target are erased.
            if (element->target) _byTarget.erase(element->target);
            for (Action* action : actions) action->release();
            delete element;
        } else {
            *keep++ = element;
        }
    }
    _elements.erase(keep, _elements.end());
}

}  // namespace engine
