// How many levels the game can hold: the catalogue plays no more, and saved progress keeps a coin
// bonus flag for each and never unlocks a level beyond the last.
#pragma once

/// Levels are numbered 1..kMaxLevel.
constexpr int kMaxLevel = 1500;
