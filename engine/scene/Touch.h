// One finger (or the mouse) on the screen, in design points.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

/// Created by the EventDispatcher when a touch begins and kept until it ends or is cancelled.
/// Locations are design points (768 x 1356, y up); listeners convert them with
/// `Node::convertToNodeSpace`.
class Touch : public Ref {
public:
    explicit Touch(int id, const Vec2& location) : _id(id), _start(location), _previous(location), _location(location) {}

    int getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previous; }
    const Vec2& getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    /// Moves the touch; the old location becomes the previous one.
    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    Vec2 _start, _previous, _location;
};

}  // namespace engine
