// ActionTimeline: frame stepping and track application.
#include "engine/layout/ActionTimeline.h"

#include "engine/layout/internal/LayoutFile.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"

#include <cmath>

namespace engine::layout {

namespace {
// Adding up dt * 60 in floats can fall just short of a whole frame. With an end of 10, a position
// of 9.9995 already counts as having reached it.
constexpr float kFrameEpsilon = 1e-3f;

// An opacity or colour channel: rounded half away from zero and held to 0-255, as
// clamp(lround(v), 0, 255) gives, without the library call (a busy turn makes tens of thousands).
uint8_t toByte(float v) {
    if (!(v >= 0)) return 0;  // negatives, and a NaN, as lround's clamp gives them
    // Both bounds are tested before the cast, so `whole` is at most 254 there and rounding up
    // cannot leave the byte range: 254.7 becomes 255.
    if (v >= 255) return 255;
    int whole = static_cast<int>(v);
    if (v - static_cast<float>(whole) >= 0.5f) ++whole;  // exact: v and its whole part share an exponent range
    return static_cast<uint8_t>(whole);
}

// The numbers a property's track sets.
int channelsOf(TrackProperty property) {
    switch (property) {
        case TrackProperty::Color: return 3;
        case TrackProperty::Position:
        case TrackProperty::Scale: return 2;
        // Visible and Frame tracks come here too, though apply() takes their flag or text from the
        // key and not from the sampled number.
        default: return 1;
    }
}

// Follows the path down from `root`, one child for each step. A step "#2" takes the child at index
// 2, any other step is a child's name. An empty path gives `root` itself; a step that finds no
// child gives nullptr.
Node* findByPath(Node* root, const std::vector<std::string>& path) {
    Node* node = root;
    for (const std::string& step : path) {
        if (!node) return nullptr;
        if (!step.empty() && step[0] == '#') {
            size_t index = std::strtoul(step.c_str() + 1, nullptr, 10);
            const auto& children = node->getChildren();
            node = index < children.size() ? children[index] : nullptr;
        } else {
            node = node->getChildByName(step);
        }
    }
    return node;
}
}  // namespace

ActionTimeline* ActionTimeline::create(std::shared_ptr<const LayoutFile> file) {
    auto* timeline = new ActionTimeline();
    timeline->_file = std::move(file);
    // The range is the whole timeline until a play call sets another, but nothing moves yet
    // because _playing starts false.
    timeline->_end = timeline->getDuration();
    timeline->autorelease();
    return timeline;
}

ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* copy = create(_file);
    // The copy shares the file and the call-back only. Range, position and bindings are not
    // carried over, so it waits at frame 0 until it is started and played.
    copy->_lastFrameCallback = _lastFrameCallback;
    return copy;
}

int ActionTimeline::getDuration() const { return _file ? _file->timeline.duration : 0; }

bool ActionTimeline::IsAnimationInfoExists(const std::string& name) const {
    return _file && _file->timeline.animations.count(name) > 0;
}

bool ActionTimeline::play(const std::string& name, bool loop) {
    if (!_file) return false;
    auto it = _file->timeline.animations.find(name);
    if (it == _file->timeline.animations.end()) return false;
    gotoFrameAndPlay(it->second.from, it->second.to, loop);
    return true;
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, bool loop) {
    gotoFrameAndPlay(startFrame, getDuration(), loop);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    // A negative start becomes 0 and an end before the start becomes the start: 10 to 5 plays as
    // 10 to 10. The end is not held to the file's duration.
    _start = std::max(0, startFrame);
    _end = std::max(_start, endFrame);
    _frame = static_cast<float>(_start);
    _loop = loop;
    _playing = true;
    _done = false;
    // Shows the first frame at once instead of at the next step. Before the timeline has a target
    // there are no bindings and this does nothing; startWithTarget() then applies the frame.
    apply();
}

void ActionTimeline::gotoFrameAndPause(int frame) {
    // Range, loop and done flags are left alone, so a later resume() goes on from this frame to
    // the end set before, unless the timeline was already done.
    _frame = static_cast<float>(std::max(0, frame));
    _playing = false;
    apply();
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bind(target);
    apply();
}

void ActionTimeline::stop() {
    // Bindings hold plain pointers to the nodes that _retained keeps alive, so the two are emptied
    // together. The position and range remain.
    _bindings.clear();
    _retained.clear();
    Action::stop();
}

void ActionTimeline::bind(Node* root) {
    _bindings.clear();
    _retained.clear();
    if (!_file || !root) return;
    const Track* previous = nullptr;
    Node* node = nullptr;
    for (const Track& track : _file->timeline.tracks) {
        // A node's tracks come one after another: its path is looked up once.
        if (!previous || track.nodePath != previous->nodePath) {
            node = findByPath(root, track.nodePath);
            if (node && node != root) _retained.emplace_back(node);
        }
        // Set even when the node was not found, so the remaining tracks of a missing path are
        // skipped without another search.
        previous = &track;
        if (!node) continue;
        Binding binding;
        binding.node = node;
        binding.track = &track;
        // The place among all tracks of the file, not among the bindings: tracks without a node
        // get no binding, yet the cached row is indexed by track.
        binding.index = static_cast<std::size_t>(&track - _file->timeline.tracks.data());
        _bindings.push_back(binding);
    }
}

void ActionTimeline::fireLastFrame() {
    if (!_lastFrameCallback) return;
    // The call-back may stop this timeline or free its tree.
    RefPtr<ActionTimeline> keep(this);
    // A copy is called because the call-back may set or clear _lastFrameCallback, which would
    // destroy the function while it runs.
    auto callback = _lastFrameCallback;
    callback();
}

void ActionTimeline::step(float dt) {
    if (!_playing || dt <= 0) return;
    _frame += dt * kFramesPerSecond;
    float end = static_cast<float>(_end);
    if (_frame + kFrameEpsilon < end) {
        apply();
        return;
    }
    if (!_loop) {
        // A long step is cut back to the end, so the final pose is exactly the last frame. The
        // flags are set before the call-back so that a play call made inside it is not undone
        // afterwards.
        _frame = end;
        _playing = false;
        _done = true;
        apply();
        fireLastFrame();
        return;
    }
    float length = end - static_cast<float>(_start);
    int passes = 1;
    // A range of one frame has no length to divide by; it stays on its start and counts one pass
    // for each step.
    if (length <= 0) {
        _frame = static_cast<float>(_start);
    } else {
        float over = _frame - end;  // time past the end, wrapped into the range
        // Arriving within kFrameEpsilon of the end leaves this slightly negative, which would wrap
        // to a position before the start.
        if (over < 0) over = 0;
        // Counts ranges skipped by a long step. For the range 0 to 10 and a position of 25, `over`
        // is 15, which gives 2 passes and a new position of 5.
        passes += static_cast<int>(over / length);
        _frame = static_cast<float>(_start) + std::fmod(over, length);
    }
    // The last frame itself is shown in this step; the wrapped position shows from the next.
    float wrapped = _frame;
    _frame = end;
    apply();
    // Restored before the call-backs run, so that a jump made by one of them is kept. The loop
    // below ends early once a call-back pauses the timeline.
    _frame = wrapped;
    for (int i = 0; i < passes && _playing; ++i) fireLastFrame();
}

void ActionTimeline::apply() {
    if (_bindings.empty()) return;
    SampleCache::Value* row = _file->timeline.samples.row(_frame, _file->timeline.tracks.size(), _sampleRow);
    SampleCache::Value own;  // when the file keeps no more frames
    for (Binding& binding : _bindings) {
        Node* node = binding.node;
        const Track& track = *binding.track;
        // `own` is reused for each binding, so the mark left by the previous track must be cleared
        // or its values would be applied to this node.
        if (!row) own.sampled = false;
        SampleCache::Value& sample = row ? row[binding.index] : own;
        // Keys are searched only for a slot not yet filled; a filled slot in the row is used as it
        // is.
        if (!sample.sampled) {
            const TrackPlace place = placeInTrack(track.keys, _frame, binding.keyHint, interpolates(track.property));
            sample.sampled = true;
            sample.key = place.key;
            for (int c = 0; c < channelsOf(track.property); ++c) sample.value[c] = channelAt(place, c);
        }
        const float* v = sample.value;
        switch (track.property) {
            case TrackProperty::Position: node->setPosition(v[0], v[1]); break;
            case TrackProperty::Scale:
                node->setScaleX(v[0]);
                node->setScaleY(v[1]);
                break;
            case TrackProperty::Rotation: node->setRotation(v[0]); break;
            case TrackProperty::Opacity: node->setOpacity(toByte(v[0])); break;
            case TrackProperty::Color: node->setColor(Color3B(toByte(v[0]), toByte(v[1]), toByte(v[2]))); break;
            case TrackProperty::Visible: node->setVisible(sample.key->flag); break;
            case TrackProperty::Frame: {
                const std::string* frame = &sample.key->text;
                // Compares the address of the key's text, not its characters, so the image is set
                // once when a key is reached and not at every step. The addresses hold because
                // _file keeps the keys alive; bind() starts with nullptr, so the first apply sets
                // the image.
                if (binding.shownFrame == frame) break;
                binding.shownFrame = frame;
                // Only sprites and image views have an image to change; on other nodes the track
                // has no effect.
                if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setSpriteFrame(*frame);
                else if (auto* image = dynamic_cast<ui::ImageView*>(node)) image->loadTexture(*frame);
                break;
            }
        }
    }
}

}  // namespace engine::layout
