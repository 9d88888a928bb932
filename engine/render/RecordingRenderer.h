// A renderer that keeps every quad and clip of the current frame, so tests can check what a tree
// draws: where, in what colour, from which texture, inside which clip.
#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class RecordingRenderer : public Renderer {
public:
    struct RecordedQuad {
        Quad quad;
        bool clipped = false;  ///< drawn while a clip was pushed
        Rect clip;             ///< the clip in force (intersection of the pushed ones)
    };

    void beginFrame(const Color4B& clear) override {
        _quads.clear();
        _clear = clear;
    }
    void drawQuad(const Quad& quad) override {
        RecordedQuad r;
        r.quad = quad;
        r.clipped = !_clips.empty();
        if (r.clipped) r.clip = _clips.back();
        _quads.push_back(r);
    }
    void pushClip(const Rect& rect) override {
        if (_clips.empty()) {
            _clips.push_back(rect);
            return;
        }
        const Rect& o = _clips.back();
        float x0 = rect.getMinX() > o.getMinX() ? rect.getMinX() : o.getMinX();
        float y0 = rect.getMinY() > o.getMinY() ? rect.getMinY() : o.getMinY();
        float x1 = rect.getMaxX() < o.getMaxX() ? rect.getMaxX() : o.getMaxX();
        float y1 = rect.getMaxY() < o.getMaxY() ? rect.getMaxY() : o.getMaxY();
        _clips.push_back(Rect(x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0));
    }
    void popClip() override {
        if (!_clips.empty()) _clips.pop_back();
    }
    void endFrame() override {}

    const std::vector<RecordedQuad>& quads() const { return _quads; }
    void clear() { _quads.clear(); }
    const Color4B& clearColor() const { return _clear; }
    int clipDepth() const { return static_cast<int>(_clips.size()); }

private:
    std::vector<RecordedQuad> _quads;
    std::vector<Rect> _clips;
    Color4B _clear;
};

}  // namespace engine
