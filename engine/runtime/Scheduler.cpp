// Update call-backs and timers, run once per frame after the actions.
#include "engine/runtime/Scheduler.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

// Runs call-backs and timers once per tick from two lists, `_updates` and `_timers`, which own the
// entries in call order, while `_targets` finds them by target through raw pointers. Removal marks
// an entry dead and unlinks it from its target's record at once; during a tick, `compact` frees it
// only at the end, so the loops in `update` keep the entry they are on. Destruction removes
// everything the same way.
Scheduler::~Scheduler() { unscheduleAll(); }

Scheduler::Target& Scheduler::targetFor(Ref* target, bool paused) {
    // The caller's pause state wins: a node always passes its own.
    target->addEngineMark(Ref::kScheduledMark);
    // Creates the record on first use. An unordered_map keeps its elements in place when it grows,
    // so entries may hold on to this address; the pause state set here covers everything the
    // target has scheduled.
    Target& info = _targets[target];
    info.paused = paused;
    return info;
}

// Dead entries awaiting `compact` may still point to a record erased here, which is why `update`
// tests `dead` before it reads `info`.
void Scheduler::dropTargetIfEmpty(Ref* target) {
    auto it = _targets.find(target);
    if (it != _targets.end() && !it->second.update && it->second.timers.empty()) _targets.erase(it);
}

void Scheduler::scheduleUpdate(Ref* target, Callback callback, bool paused) {
    if (!target || !callback) return;
    Target& info = targetFor(target, paused);
    if (info.update) {
        if (info.update == _runningUpdate) {
            // The running call-back replaces itself: it must live until it returns.
            info.update->replacement = std::move(callback);
            info.update->replaced = true;
        } else {
            info.update->callback = std::move(callback);
        }
        return;
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->info = &info;
    entry->callback = std::move(callback);
    info.update = entry.get();
    _updates.push_back(std::move(entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    auto it = _targets.find(target);
    if (it == _targets.end() || !it->second.update) return;
    it->second.update->dead = true;
    dropCallback(*it->second.update);
    it->second.update = nullptr;
    dropTargetIfEmpty(target);
    if (!_updating) compact();
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || !callback) return;
    Target& info = targetFor(target, paused);
    for (Timer* timer : info.timers) {
        // A known key changes only the interval and call-back; delay, repeat and the time and
        // calls so far carry on. With 0.3 s gone of an undelayed 0.5 s timer, a new interval of
        // 0.2 s makes it fire in the next tick.
        if (timer->key == key) {
            timer->interval = std::max(0.0f, interval);
            timer->callback = std::move(callback);
            return;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->info = &info;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    info.timers.push_back(timer.get());
    _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    auto& timers = it->second.timers;
    for (auto t = timers.begin(); t != timers.end(); ++t) {
        if ((*t)->key == key) {
            (*t)->dead = true;
            (*t)->callback = nullptr;
            timers.erase(t);
            break;
        }
    }
    dropTargetIfEmpty(target);
    if (!_updating) compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    if (it->second.update) {
        it->second.update->dead = true;
        dropCallback(*it->second.update);
    }
    for (Timer* timer : it->second.timers) {
        timer->dead = true;
        timer->callback = nullptr;
    }
    _targets.erase(it);
    if (!_updating) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& entry : _updates) {
        entry->dead = true;
        dropCallback(*entry);
    }
    for (auto& timer : _timers) {
        timer->dead = true;
        timer->callback = nullptr;
    }
    _targets.clear();
    if (!_updating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    auto it = _targets.find(target);
    if (it == _targets.end()) return false;
    for (const Timer* timer : it->second.timers) {
        if (timer->key == key) return true;
    }
    return false;
}

void Scheduler::pauseTarget(Ref* target) {
    auto it = _targets.find(target);
    if (it != _targets.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = _targets.find(target);
    if (it != _targets.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second.paused;
}

std::size_t Scheduler::liveCount() const {
    std::size_t live = 0;
    for (const auto& u : _updates) live += u->dead ? 0 : 1;
    for (const auto& t : _timers) live += t->dead ? 0 : 1;
    return live;
}

void Scheduler::update(float dt) {
    if (_actionManager) _actionManager->update(dt);

    _updating = true;
    // Fixed before the loop, so entries appended by update call-backs wait for the next tick;
    // indexing stays valid when the vector grows.
    const std::size_t updateCount = _updates.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        UpdateEntry* entry = _updates[i].get();
        if (entry->dead || entry->info->paused) continue;
        RefPtr<Ref> keep(entry->target);
        // The call-back may replace or drop its own registration: while it runs, that is only
        // noted, and done once it returns.
        UpdateEntry* outer = _runningUpdate;
        _runningUpdate = entry;
        entry->callback(dt);
        _runningUpdate = outer;
        if (entry->replaced) {
            entry->replaced = false;
            entry->callback = std::move(entry->replacement);
            entry->replacement = nullptr;
        }
        if (entry->dead) entry->callback = nullptr;
    }
    const std::size_t timerCount = _timers.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Timer* timer = _timers[i].get();
        if (timer->dead || timer->info->paused) continue;
        RefPtr<Ref> keep(timer->target);
        runTimer(*timer, dt);
    }
    _updating = false;
    compact();
}

// Adds `dt` and fires for each interval completed: 1.2 s on a 0.5 s timer fires twice and keeps
// 0.2 s. The tolerance lets a timer fire on a tick that rounding leaves just short.
void Scheduler::runTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    auto fire = [&](float elapsed) {
        ++timer.calls;
        // `repeat` counts the calls after the first: 0 fires once, 2 fires three times.
        bool last = timer.repeat != kRepeatForever && timer.calls > timer.repeat;
        // Copied because unscheduling clears the timer's own call-back, possibly while it runs. A
        // last call unschedules first, so the call-back can register the same key as a new timer.
        Callback callback = timer.callback;
        if (last) unschedule(timer.key, timer.target);
        callback(elapsed);
    };
    if (timer.delay > 0) {
        if (timer.elapsed < timer.delay - kActionTimeEpsilon) return;
        // Time beyond the delay counts towards the interval: a delay of 1 s, an interval of 0.5 s
        // and a tick of 1.6 s fire once for each and leave 0.1 s.
        float used = timer.delay;
        timer.delay = 0;
        timer.elapsed -= used;
        fire(used);
    }
    if (timer.interval <= 0) {
        // The delayed call may have just unscheduled the timer or used up all its time; then there
        // is no second call this tick.
        if (timer.dead || timer.elapsed <= 0) return;
        float elapsed = timer.elapsed;
        timer.elapsed = 0;
        fire(elapsed);
        return;
    }
    // Checked again each round, since a call may unschedule the timer or pause its target in mid
    // catch-up.
    while (!timer.dead && !isTargetPaused(timer.target) &&
           timer.elapsed >= timer.interval - kActionTimeEpsilon) {
        timer.elapsed -= timer.interval;
        fire(timer.interval);
    }
}

void Scheduler::dropCallback(UpdateEntry& entry) {
    entry.replaced = false;
    entry.replacement = nullptr;
    // Clearing a function while it runs would destroy its captures under it, so the running one is
    // left for `update` to clear once it returns.
    if (&entry != _runningUpdate) entry.callback = nullptr;
}

void Scheduler::compact() {
    // `remove_if` keeps the survivors in sequence, and with it the order of calls.
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(),
                                  [](const std::unique_ptr<UpdateEntry>& e) { return e->dead; }),
                   _updates.end());
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(),
                                 [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                  _timers.end());
}

}  // namespace engine
