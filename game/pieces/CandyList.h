// An explosion list: pieces hit together after a delay, for one reason; queued by the board.
#pragma once

#include "engine/base/Ref.h"
#include "game/common/List.h"

#include <cstdint>
#include <vector>

class CandySprite;

/// Why a piece is hit.
enum class ExplosionReason : int32_t {
    Tap = 0,       ///< a group tapped by the player, and pieces swallowed by a conversion
    Special = 1,   ///< a special piece's area, an area booster, a drop collected at an exit
    Neighbor = 2,  ///< an explosion in an adjacent cell
    Booster = 3,   ///< the hammer booster
};

/// Which effect a piece shows when it explodes (the piece's `_animType`, initially `Piece`).
/// Values without a name here are valid and handled by the spawn pool's effect mapping.
enum class ExplosionAnimType : int32_t {
    None = 0,
    Piece = 1,
    Row = 3,
    Column = 4,
    Bomb = 5,
    Collected = 7,
    Cross = 9,
    BigBomb = 10,
    BigCross = 11,
    Five = 13,
};

/// Created with `new` by whoever queues an explosion; the board's queue deletes it after it ran
/// (or, when it marked itself `_done` with a new delay, once that delay has run out). The list
/// holds a reference to every piece the board queued with it (`hold`): a list may wait longer than
/// the two seconds a piece that left the board is kept, and must never read a freed piece.
class CandyList {
public:
    explicit CandyList(int capacity = 8) : _candies(capacity) {}

    /// A new list of the one piece `candy`, owned by the caller (the queue, once queued).
    static CandyList* newSingle(CandySprite* candy, ExplosionReason reason, float delay) {
        auto* list = new CandyList(8);
        list->_candies.add(candy);
        list->_reason = reason;
        list->_delay = delay;
        return list;
    }

    /// A new list with the same reason and pieces, delay 0 and both flags false.
    CandyList* clone() const {
        auto* copy = new CandyList(_candies.capacity());
        copy->_reason = _reason;
        copy->_candies = _candies;
        return copy;
    }

    /// Keeps `piece` alive until this list is deleted.
    void hold(engine::Ref* piece) {
        if (piece) _held.emplace_back(piece);
    }

    float _delay = 0;  ///< seconds until the list runs
    bool _byTouch = false;
    ExplosionReason _reason = ExplosionReason::Tap;
    List<CandySprite*> _candies;
    bool _done = false;  ///< ran; waits for its delay to expire before it is deleted

private:
    std::vector<engine::RefPtr<engine::Ref>> _held;
};
