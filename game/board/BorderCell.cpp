// Border pieces around a cell: edges where a neighbour is a hole, corners by the diagonal pattern.
#include "game/board/BorderCell.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/common/SpriteSheets.h"

using engine::Sprite;
using engine::Vec2;

namespace {

// Three groups of four, each in the corner order of `kCornerPos`. Entries 0-3 are used when only
// the diagonal neighbour is a hole, 4-7 when the vertical neighbour is one too, 8-11 when the
// horizontal one is. The last two groups reuse the straight edge images, since there the border
// runs on past the corner.
const char* const cornerNames[12] = {
    "images/plist/tile/interior_borders_7.png", "images/plist/tile/interior_borders_9.png",
    "images/plist/tile/interior_borders_3.png", "images/plist/tile/interior_borders_1.png",
    "images/plist/tile/borders_8.png",          "images/plist/tile/borders_8.png",
    "images/plist/tile/borders_2.png",          "images/plist/tile/borders_2.png",
    "images/plist/tile/borders_4.png",          "images/plist/tile/borders_6.png",
    "images/plist/tile/borders_6.png",          "images/plist/tile/borders_4.png",
};
const char* const curveNames[4] = {
    "images/plist/tile/borders_7.png", "images/plist/tile/borders_9.png",
    "images/plist/tile/borders_3.png", "images/plist/tile/borders_1.png",
};
// Only the two upper corners have an entry, so `i` must be below 2 here.
const char* const crossCornerNames[2] = {
    "images/plist/tile/cross_border_1.png", "images/plist/tile/cross_border_2.png",
};

// Corner positions and directions, index 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
const Vec2 kCornerPos[4] = {{-20, 20}, {20, 20}, {20, -20}, {-20, -20}};
// Signs (a, b) pointing outwards from the cell; they select the neighbours to test and also yield
// the anchor. The order must match `kCornerPos` and the name tables.
const int kCornerDir[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

// A missing frame still gives a (blank) sprite, so the border keeps its shape without art.
Sprite* framed(const char* name) {
    Sprite* s = Sprite::createWithSpriteFrameName(name);
    return s ? s : Sprite::create();
}

// An empty stand-in: it keeps the place and scale of a border piece that is not drawn. It has no
// image, so hiding it changes nothing on screen and spares the frame a visit.
Sprite* blank() {
    Sprite* s = Sprite::create();
    s->setVisible(false);
    return s;
}

}  // namespace

// The frames are registered here because `initWithBorderInfo` looks them up by name.
BorderCell::BorderCell() {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheets::kBorder);
}

int BorderCell::getNeiborValue(int dx, int dy) const {
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || (dx == 0 && dy == 0)) return 0;
    return _neighbors[dy + 1][dx + 1];
}

bool BorderCell::initWithBorderInfo(int upLeft, int up, int upRight, int right, int downRight,
                                    int down, int downLeft, int left, bool, bool, bool) {
    // Rows go from bottom to top, as dy +1 is up: `getNeiborValue(-1, 1)` reads [2][0], the upper
    // left. The centre is never written.
    _neighbors[2][0] = upLeft;
    _neighbors[2][1] = up;
    _neighbors[2][2] = upRight;
    _neighbors[1][2] = right;
    _neighbors[0][2] = downRight;
    _neighbors[0][1] = down;
    _neighbors[0][0] = downLeft;
    _neighbors[1][0] = left;

    addChild(blank());

    struct Edge {
        int dx, dy;
        const char* image;
        bool scaleY;  // the empty stand-in is squeezed along y (upper, lower) or x (left, right)
        Vec2 anchor, position;
    };
    // Each anchor puts the piece outside the cell, starting at one corner and running clockwise:
    // the upper one has its lower left at (-20, 20), the right one its upper left at (20, 20).
    const Edge edges[4] = {
        {0, 1, "images/plist/tile/borders_8.png", true, {0, 0}, {-20, 20}},
        {1, 0, "images/plist/tile/borders_6.png", false, {0, 1}, {20, 20}},
        {0, -1, "images/plist/tile/borders_2.png", true, {1, 1}, {20, -20}},
        {-1, 0, "images/plist/tile/borders_4.png", false, {1, 0}, {-20, -20}},
    };
    for (const Edge& e : edges) {
        Sprite* s;
        if (getNeiborValue(e.dx, e.dy)) {
            s = framed(e.image);
        } else {
            s = blank();
            if (e.scaleY)
                s->setScaleY(0.75f);
            else
                s->setScaleX(0.575f);
        }
        s->setAnchorPoint(e.anchor);
        s->setPosition(e.position);
        addChild(s);
    }

    for (int i = 0; i < 4; ++i) {
        const int a = kCornerDir[i][0], b = kCornerDir[i][1];
        // d, h and v are the diagonal, horizontal and vertical neighbours that meet at this
        // corner. For the top-left these are upper left, left and up.
        const bool d = getNeiborValue(a, b) != 0;
        const bool h = getNeiborValue(a, 0) != 0;
        const bool v = getNeiborValue(0, b) != 0;
        const Vec2 pos = kCornerPos[i];
        Sprite* corner = nullptr;
        if (d && h && v) {
            // The cell stands alone at this corner, so its two edges are joined by an outer curve.
            corner = framed(curveNames[i]);
        } else if (d && h && !v) {
            // The vertical neighbour is a cell, so the side border carries straight on past the
            // corner; in the next case the horizontal neighbour is one and the upper or lower
            // border carries on.
            corner = framed(cornerNames[i + 8]);
            corner->setScaleY(0.75f);
        } else if (d && !h && v) {
            corner = framed(cornerNames[i + 4]);
            corner->setScaleX(0.575f);
        } else if (d && !h && !v) {
            corner = framed(cornerNames[i]);
            Sprite* vertical = framed(cornerNames[i + 8]);
            vertical->setScaleY(0.5f);
            // The strip starts one unscaled image height beyond the corner. For the top-left (b =
            // 1) the y anchor is -2, and 2 x 0.5 scale is 1. The x anchor below works alike: for a
            // = -1 it is 7.67, so the near side is 6.67 widths away, and 6.67 x 0.15 is 1.
            // Changing a scale means changing its anchor factor.
            vertical->setAnchorPoint(Vec2((1 - a) / 2.0f, (1 - 5 * b) / 2.0f));
            vertical->setPosition(pos);
            addChild(vertical);
            Sprite* horizontal = framed(cornerNames[i + 4]);
            horizontal->setScaleX(0.15f);
            horizontal->setAnchorPoint(Vec2((1 - 43.0f * a / 3.0f) / 2.0f, (1 - b) / 2.0f));
            horizontal->setPosition(pos);
            addChild(horizontal);
        } else if (!d && h && v) {
            // Two cells touch only by their corners. The other cell meets the same point with its
            // lower corner, so drawing from the upper corners alone gives one cross piece per
            // point.
            if (i < 2) corner = framed(crossCornerNames[i]);
        } else if (!d && !h && !v) {
            corner = blank();
            corner->setScaleX(0.575f);
            corner->setScaleY(0.75f);
        } else {
            // One side neighbour is a hole and the diagonal is a cell. The other side neighbour
            // sees that hole as its diagonal and draws the interior corner there.
            corner = blank();
        }
        // Null only for the lower corners of the crossing case.
        if (!corner) continue;
        corner->setAnchorPoint(Vec2((1 - a) / 2.0f, (1 - b) / 2.0f));
        corner->setPosition(pos);
        addChild(corner);
        // Each corner overwrites the size, so the bottom-left decides it unless it was skipped;
        // then the bottom-right does, if it was not skipped.
        setContentSize(corner->getContentSize());
    }
    return true;
}
