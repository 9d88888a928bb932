// The timeline of a layout file as an action: run it on the tree loaded from the same file, then
// play a named animation or a frame range, once or looped.
#pragma once

#include "engine/actions/Action.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace engine::layout {

struct LayoutFile;
struct Track;

/// Frames run at 60 per second. Until a play call it holds frame 0 without moving. Played once,
/// it stops on the range's last frame and is then done (the node no longer runs it: to play it
/// again, keep a reference and run it on the node again); looped, it runs until stopped. Tracks find their nodes by name path when the timeline starts on a tree.
class ActionTimeline : public Action {
public:
    static constexpr float kFramesPerSecond = 60;

    /// A timeline over the tracks of `file` (shared, never copied).
    static ActionTimeline* create(std::shared_ptr<const LayoutFile> file);

    /// Plays the animation `name`; false (and nothing changes) when the file has no such animation.
    bool play(const std::string& name, bool loop);
    /// From `startFrame` to the last frame of the timeline.
    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    /// Shows one frame and stops there.
    void gotoFrameAndPause(int frame);
    void pause() { _playing = false; }
    void resume() { if (!_done) _playing = true; }

    bool isPlaying() const { return _playing; }
    bool isLooping() const { return _loop; }
    /// The current frame (fractional between steps of other rates than 60 Hz).
    float getCurrentFrameExact() const { return _frame; }
    int getCurrentFrame() const { return static_cast<int>(_frame + 1e-3f); }
    int getStartFrame() const { return _start; }
    int getEndFrame() const { return _end; }
    int getDuration() const;
    bool IsAnimationInfoExists(const std::string& name) const;
    bool isAnimationInfoExists(const std::string& name) const { return IsAnimationInfoExists(name); }

    /// Runs in the step that reaches the last frame of the range (each pass, when looped).
    void setLastFrameCallFunc(std::function<void()> callback) { _lastFrameCallback = std::move(callback); }
    void clearLastFrameCallFunc() { _lastFrameCallback = nullptr; }

    ActionTimeline* clone() const override;
    ActionTimeline* reverse() const override { return clone(); }
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

private:
    ActionTimeline() = default;
    void bind(Node* root);
    void apply();
    void fireLastFrame();

    /// A track whose path is in the tree, with the node it moves.
    struct Binding {
        Node* node = nullptr;
        const Track* track = nullptr;
        std::size_t index = 0;                     ///< the track's place in the file
        std::size_t keyHint = 0;                   ///< the key sampled last
        const std::string* shownFrame = nullptr;  ///< a frame track's image shown last
    };

    std::shared_ptr<const LayoutFile> _file;
    /// In the file's track order. Descendants are retained (a node removed from the tree may not
    /// vanish under the timeline); the target is not, since it stops its actions when it goes and
    /// retaining it would keep it alive for ever.
    std::vector<Binding> _bindings;
    std::vector<RefPtr<Node>> _retained;
    std::size_t _sampleRow = 0;  ///< the file's cached row used last
    float _frame = 0;
    int _start = 0, _end = 0;
    bool _playing = false, _loop = false, _done = false;
    std::function<void()> _lastFrameCallback;
};

}  // namespace engine::layout
