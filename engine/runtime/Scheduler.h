// The per-frame scheduler: the action manager, then update call-backs, then timers.
#pragma once

#include "engine/scene/NodeServices.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ActionManager;
class Ref;

/// One tick runs, in this order: the action manager; every update call-back in the order it was
/// registered; every timer in the order it was scheduled. Call-backs may schedule and unschedule
/// anything during a tick: what is added starts in the next tick, what is removed is not called
/// again. A target is retained while its call-back runs, so a call-back may remove its own node.
///
/// Targets are not owned; whoever schedules for a target unschedules it before the target dies
/// (a Node does this in its cleanup and destructor). Nodes reach it as their Timers.
class Scheduler final : public Timers {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler() override;

    /// Stepped first in every tick; not owned.
    void setActionManager(ActionManager* actionManager) { _actionManager = actionManager; }

    /// What each call does: Timers.
    void scheduleUpdate(Ref* target, Callback callback, bool paused) override;
    void unscheduleUpdate(Ref* target) override;
    void schedule(Callback callback, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key) override;
    void schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0, paused, key);
    }
    void unschedule(const std::string& key, Ref* target) override;
    void unscheduleAllForTarget(Ref* target) override;
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Ref* target) const override;

    void pauseTarget(Ref* target) override;
    void resumeTarget(Ref* target) override;
    bool isTargetPaused(const Ref* target) const;
    /// Update call-backs and timers that will still be called (paused ones too): what a scene
    /// left at rest goes on paying for every frame.
    std::size_t liveCount() const;

    void update(float dt);

private:
    struct Target;
    struct UpdateEntry {
        Ref* target = nullptr;
        Target* info = nullptr;  ///< the target's record, which lives as long as the entry is not dead
        Callback callback;
        /// A replacement made while `callback` runs, put in place when it returns.
        Callback replacement;
        bool replaced = false;
        bool dead = false;
    };
    struct Timer {
        Ref* target = nullptr;
        Target* info = nullptr;  ///< as for UpdateEntry
        std::string key;
        Callback callback;
        float interval = 0, delay = 0, elapsed = 0;
        unsigned int repeat = kRepeatForever, calls = 0;
        bool dead = false;
    };
    struct Target {
        bool paused = false;
        UpdateEntry* update = nullptr;
        std::vector<Timer*> timers;
    };
    Target& targetFor(Ref* target, bool paused);
    void dropTargetIfEmpty(Ref* target);
    void runTimer(Timer& timer, float dt);
    void compact();
    /// Drops an entry's call-back now, or when it returns if it is the one running.
    void dropCallback(UpdateEntry& entry);

    ActionManager* _actionManager = nullptr;
    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    std::vector<std::unique_ptr<Timer>> _timers;
    std::unordered_map<const Ref*, Target> _targets;
    bool _updating = false;
    UpdateEntry* _runningUpdate = nullptr;  ///< the update call-back being called, if any
};

}  // namespace engine
