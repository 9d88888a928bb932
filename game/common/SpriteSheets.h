// The sprite sheets of the game's content, named once: the content generator writes them, the
// launch loads them, and the review tools and the tests load the same ones.
#pragma once

namespace sheets {
inline constexpr const char kAni[] = "images/plist/img_ani.plist";
inline constexpr const char kBackground[] = "images/plist/img_background.plist";
inline constexpr const char kCandy[] = "images/plist/img_candy.plist";
inline constexpr const char kCandyGoal[] = "images/plist/img_candy_goal.plist";
inline constexpr const char kDialog1[] = "images/plist/img_dialog1.plist";
inline constexpr const char kDialog2[] = "images/plist/img_dialog2.plist";
inline constexpr const char kDialog4[] = "images/plist/img_dialog4.plist";
inline constexpr const char kTile[] = "images/plist/img_tile.plist";
inline constexpr const char kText[] = "images/plist/img_text.plist";
inline constexpr const char kSkeleton[] = "images/plist/img_skeleton.plist";
/// The border tiles (the tile sheet's frames again): each border cell loads it when it is built,
/// the launch does not.
inline constexpr const char kBorder[] = "10001.plist";
}  // namespace sheets

/// The ten sheets the launch loads, in its order: every frame name the game draws comes from them
/// (the border's own sheet aside).
inline constexpr const char* const kSpriteSheets[] = {
    sheets::kAni,     sheets::kBackground, sheets::kCandy, sheets::kCandyGoal, sheets::kDialog1,
    sheets::kDialog2, sheets::kDialog4,    sheets::kTile,  sheets::kText,      sheets::kSkeleton,
};
