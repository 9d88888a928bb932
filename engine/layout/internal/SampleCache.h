// The numbers of a layout file's tracks at the frames its timelines have stood at.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::layout {

struct KeyFrame;

/// A track's value depends only on its keys and the frame, and with a fixed frame time every
/// timeline of a file stands at the same frames (each explosion's effect counts the same steps
/// from its start): the first timeline to stand at a frame samples the tracks it moves there,
/// later ones read them. Frames match exactly or not at all. Bounded: once full (a window's
/// frame times vary, so its timelines rarely meet at a frame) no more frames are kept and
/// timelines sample for themselves.
class SampleCache {
public:
    struct Value {
        bool sampled = false;
        const KeyFrame* key = nullptr;  ///< the key that holds: a visible or frame track's value
        float value[3] = {0, 0, 0};
    };

    /// The values of the file's `trackCount` tracks at `frame` (unsampled ones when the frame is
    /// new), or null when the cache is full. Valid until the next call. `hint` is the caller's
    /// own, the row it used last time (any value at first).
    Value* row(float frame, std::size_t trackCount, std::size_t& hint);

    /// At most this many values a file (a 30-frame effect of 38 tracks keeps 1178).
    static constexpr std::size_t kMaxValues = 4096;

private:
    struct Row {
        float frame;
        std::size_t first;  ///< its values in `_values`
    };
    std::vector<Row> _rows;  ///< sorted by frame
    std::vector<Value> _values;
};

}  // namespace engine::layout
