// Events passed to listeners: touches, keys and the mouse wheel, with propagation control.
#pragma once

#include "engine/base/Geometry.h"

#include <vector>

namespace engine {

class Node;
class Touch;

/// Key codes of the keyboard listener. The back key and Escape share one code.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Escape = 6,
    Backspace = 7,
    Tab = 8,
    Enter = 35,
    Space = 59,
    LeftArrow = 26,
    RightArrow = 27,
    UpArrow = 28,
    DownArrow = 29,
    F11 = 57,
    PageUp = 38,
    PageDown = 44,
    /// The number keys 1 to 9 (the top row and the keypad alike).
    Digit1 = 77,
    Digit2 = 78,
    Digit3 = 79,
    Digit4 = 80,
    Digit5 = 81,
    Digit6 = 82,
    Digit7 = 83,
    Digit8 = 84,
    Digit9 = 85,
    /// A gamepad's shoulder buttons (its d-pad arrives as the arrows, A as Enter, B as Back).
    ShoulderLeft = 90,
    ShoulderRight = 91,
};

/// 1 to 9 for Digit1 to Digit9, else 0.
inline int digitOfKey(KeyCode key) {
    const int code = static_cast<int>(key);
    return code >= static_cast<int>(KeyCode::Digit1) && code <= static_cast<int>(KeyCode::Digit9)
               ? code - static_cast<int>(KeyCode::Digit1) + 1
               : 0;
}

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Valid only during the call-back it is passed to; do not keep a pointer to it.
class Event {
public:
    enum class Type { Touch, Keyboard, MouseScroll, MouseMove };
    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    /// No listener after the current one receives this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    /// The node of the listener being called (null for a fixed-priority listener).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    EventTouch(TouchPhase phase, Touch* touch) : Event(Type::Touch), _phase(phase), _touch(touch) {}
    TouchPhase getPhase() const { return _phase; }
    Touch* getTouch() const { return _touch; }

private:
    TouchPhase _phase;
    Touch* _touch;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), _key(key), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _key; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _key;
    bool _pressed;
};

/// A turn of the mouse wheel over `location` (design points): `lines` notches, positive away from
/// the player (the content should move down, showing what lies above).
class EventMouseScroll : public Event {
public:
    EventMouseScroll(const Vec2& location, float lines) : Event(Type::MouseScroll), _location(location), _lines(lines) {}
    const Vec2& getLocation() const { return _location; }
    float getLines() const { return _lines; }

private:
    Vec2 _location;
    float _lines;
};

/// The mouse moved to `location` (design points) with no button down: what is under it may show
/// that it can be clicked. A modal layer in front covers the event instead of stopping it, so the
/// listeners behind it still hear that the mouse is no longer over them.
class EventMouseMove : public Event {
public:
    explicit EventMouseMove(const Vec2& location) : Event(Type::MouseMove), _location(location) {}
    const Vec2& getLocation() const { return _location; }
    void cover() { _covered = true; }
    bool isCovered() const { return _covered; }

private:
    Vec2 _location;
    bool _covered = false;
};

}  // namespace engine
