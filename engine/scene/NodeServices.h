// What a node asks of the running engine (its timers, its actions, its listeners, input during a
// transition): interfaces here, implemented by the runtime's Director, Scheduler and the actions'
// ActionManager, so the scene graph reaches up to neither the runtime nor the actions.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class Action;
class Node;
class Ref;

/// The per-frame timers a node schedules on; the runtime's Scheduler is the implementation.
/// Targets are not owned: whoever schedules for a target unschedules it before the target dies.
class Timers {
public:
    using Callback = std::function<void(float)>;
    /// Repeats for a timer that never stops by itself.
    static constexpr unsigned int kRepeatForever = ~0u;

    virtual ~Timers() = default;

    /// Calls `callback(dt)` once per tick. One per target; a second call replaces the first.
    virtual void scheduleUpdate(Ref* target, Callback callback, bool paused) = 0;
    virtual void unscheduleUpdate(Ref* target) = 0;
    /// Calls `callback(elapsed)` every `interval` seconds (every tick for 0), first after `delay`
    /// if it is positive, else after one interval; stops after `repeat` + 1 calls. A long frame
    /// makes several calls, so no interval is lost. Re-scheduling a key updates its interval.
    virtual void schedule(Callback callback, Ref* target, float interval, unsigned int repeat, float delay,
                          bool paused, const std::string& key) = 0;
    virtual void unschedule(const std::string& key, Ref* target) = 0;
    virtual void unscheduleAllForTarget(Ref* target) = 0;
    virtual bool isScheduled(const std::string& key, const Ref* target) const = 0;
    virtual void pauseTarget(Ref* target) = 0;
    virtual void resumeTarget(Ref* target) = 0;
};

/// The actions a node runs; the ActionManager is the implementation. Actions are retained while
/// they run; targets are not owned (a node stops its actions when it is cleaned up or freed).
class NodeActions {
public:
    virtual ~NodeActions() = default;

    /// Starts `action` on `target`. `paused` sets the target's pause state (the node passes its own).
    virtual void addAction(Action* action, Node* target, bool paused) = 0;
    virtual void removeAction(Action* action) = 0;
    virtual void removeActionByTag(int tag, Node* target) = 0;
    virtual void removeAllActionsFromTarget(Node* target) = 0;
    virtual Action* getActionByTag(int tag, const Node* target) const = 0;
    virtual std::size_t getNumberOfRunningActionsInTarget(const Node* target) const = 0;
    virtual void pauseTarget(Node* target) = 0;
    virtual void resumeTarget(Node* target) = 0;
};

/// One process-wide set, reached through `get()`. The runtime installs the provider when it is
/// linked in (engine/runtime/Director.cpp); the provider creates the Director on first use, so a
/// node may schedule before anyone has asked for the Director.
class NodeServices {
public:
    virtual ~NodeServices() = default;

    virtual Timers& timers() = 0;
    virtual NodeActions& actions() = 0;
    /// Drops every event listener registered for `node` (it is dying).
    virtual void removeEventListenersForTarget(Node* node) = 0;
    /// Cancels every touch under way: the listeners that claimed it get Cancelled.
    virtual void cancelAllTouches() = 0;
    /// While off, no input reaches any listener (a scene transition runs).
    virtual void setInputEnabled(bool enabled) = 0;

    /// The installed services; stops the program with a message when no runtime installed any.
    static NodeServices& get();
    static void setProvider(NodeServices& (*provider)());
};

}  // namespace engine
