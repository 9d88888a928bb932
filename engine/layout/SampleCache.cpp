// SampleCache: rows of track values found by their exact frame.
#include "engine/layout/internal/SampleCache.h"

#include <algorithm>

namespace engine::layout {

SampleCache::Value* SampleCache::row(float frame, std::size_t trackCount, std::size_t& hint) {
    if (trackCount == 0 || frame != frame) return nullptr;  // nothing to keep; a NaN matches nothing
    // A playing timeline moves on one row at a time.
    for (std::size_t at : {hint, hint + 1}) {
        if (at < _rows.size() && _rows[at].frame == frame) {
            hint = at;
            return &_values[_rows[at].first];
        }
    }
    auto place = std::lower_bound(_rows.begin(), _rows.end(), frame,
                                  [](const Row& row, float f) { return row.frame < f; });
    if (place == _rows.end() || place->frame != frame) {
        if (_values.size() + trackCount > kMaxValues) return nullptr;
        place = _rows.insert(place, Row{frame, _values.size()});
        _values.resize(_values.size() + trackCount);
    }
    hint = static_cast<std::size_t>(place - _rows.begin());
    return &_values[place->first];
}

}  // namespace engine::layout
