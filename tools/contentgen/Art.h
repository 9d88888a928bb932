// Every drawing function of the generated art, grouped by the sheet that mostly uses it.
#pragma once

#include "tools/contentgen/Canvas.h"

namespace contentgen {

// Jewel colours 1..6: red, yellow, blue, green, purple, orange.
Rgb jewelColor(int colour);
// The silhouette of a colour (heart, rhombus, droplet, emerald cut, triangle, circle) as a path
// of half-extent r around (cx, cy).
void colourShape(cairo_t* cr, int colour, double cx, double cy, double r);
// A full glossy jewel of a colour.
void drawJewelAt(cairo_t* cr, int colour, double cx, double cy, double r);
// The colour's silhouette as a flat emblem (light fill, dark rim), for pieces that carry a colour.
void emblem(cairo_t* cr, int colour, double cx, double cy, double r);
void drawRocketIcon(cairo_t* cr, double cx, double cy, double len, bool vertical);
void drawBombIcon(cairo_t* cr, double cx, double cy, double r);
void drawCubeIcon(cairo_t* cr, double cx, double cy, double r, int colour);  // colour 0 = rainbow

// candy sheet
void drawNothing(cairo_t*, double, double, int);
void drawJewel(cairo_t*, double w, double h, int colour);
void drawJewelRocket(cairo_t*, double w, double h, int colour);
void drawJewelBomb(cairo_t*, double w, double h, int colour);
void drawJewelCube(cairo_t*, double w, double h, int colour);
void drawColourCube(cairo_t*, double w, double h, int colour);
void drawBeaker(cairo_t*, double w, double h, int colour);
void drawTimeBomb(cairo_t*, double w, double h, int colour);
void drawKettle(cairo_t*, double w, double h, int colour);
void drawColourBlock(cairo_t*, double w, double h, int colour);
void drawIdleJewel(cairo_t*, double w, double h, int colour);
void drawChameleon(cairo_t*, double w, double h, int colour);
void drawBlock(cairo_t*, double w, double h, int strength);
void drawDiamond(cairo_t*, double w, double h, int state);
void drawRotor(cairo_t*, double w, double h, int vertical);
void drawBomb(cairo_t*, double w, double h, int);
void drawBubble(cairo_t*, double w, double h, int);
void drawWire(cairo_t*, double w, double h, int);
void drawCircle(cairo_t*, double w, double h, int);
void drawIce(cairo_t*, double w, double h, int);
void drawDrop(cairo_t*, double w, double h, int kind);
void drawDish(cairo_t*, double w, double h, int state);
void drawDishPlate(cairo_t*, double w, double h, int);
void drawFan(cairo_t*, double w, double h, int leaves);
void drawFanHub(cairo_t*, double w, double h, int);
void drawFanLeaf(cairo_t*, double w, double h, int colour);
void drawCarafe(cairo_t*, double w, double h, int full);
void drawPurse(cairo_t*, double w, double h, int open);
void drawShell(cairo_t*, double w, double h, int closed);

// candy_goal sheet
void drawGoal(cairo_t*, double w, double h, int kind);

// tile sheet (and 10001.plist)
void drawCellTile(cairo_t*, double w, double h, int variant);
void drawBorder(cairo_t*, double w, double h, int piece);

// text, dialogs, backgrounds, animation frames
void drawPraise(cairo_t*, double w, double h, int which);
void drawPanel(cairo_t*, double w, double h, int style);
void drawButton(cairo_t*, double w, double h, int style);
void drawStar(cairo_t*, double w, double h, int filled);
void drawIcon(cairo_t*, double w, double h, int which);
void drawBar(cairo_t*, double w, double h, int part);
void drawRadialBar(cairo_t*, double w, double h, int back);
void drawBonusBack(cairo_t*, double w, double h, int state);
void drawMapSegment(cairo_t*, double w, double h, int index);
void drawMapNode(cairo_t*, double w, double h, int state);
void drawBackground(cairo_t*, double w, double h, int which);
void drawCloud(cairo_t*, double w, double h, int);
void drawEffectFrame(cairo_t*, double w, double h, int which);
void drawRaccoon(cairo_t*, double w, double h, int part);
void drawAppIcon(cairo_t*, double w, double h, int);

}  // namespace contentgen
