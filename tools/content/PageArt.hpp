#pragma once

#include "tools/content/LineArt.hpp"

namespace wobblo::content {

// The sample pages, each drawn on a fresh sheet of its page size.
void DrawCat(LineArt& art);
void DrawOwl(LineArt& art);
void DrawTurtle(LineArt& art);
void DrawFish(LineArt& art);
void DrawWhale(LineArt& art);
void DrawLionMask(LineArt& art);
void DrawCar(LineArt& art);
void DrawRocket(LineArt& art);
void DrawSailboat(LineArt& art);
void DrawHouse(LineArt& art);
void DrawIceCream(LineArt& art);
void DrawCupcake(LineArt& art);
void DrawFlower(LineArt& art);
void DrawSunnyDay(LineArt& art);
void DrawAppleTree(LineArt& art);
void DrawButterfly(LineArt& art);
void DrawNightSky(LineArt& art);

// Small pieces several pages share.
// A friendly eye: white, a big pupil looking slightly down, a highlight.
void Eye(LineArt& art, double x, double y, double r);
// Closed smiling eyes and mouth for round faces; scale 1 fits a face about 160 wide.
void SleepyFace(LineArt& art, double x, double y, double scale);
// Two dot eyes with highlights, a smile and round cheeks.
void DotFace(LineArt& art, double x, double y, double scale);
void Cloud(LineArt& art, double x, double y, double w, double h);
void Sparkle(LineArt& art, double x, double y, double r);
void LittleHeart(LineArt& art, double x, double y, double size);
void Daisy(LineArt& art, double x, double y, double r);
// Ground across the whole width with a gently rolling top at about height y.
void Hills(LineArt& art, double y, double swing);

}  // namespace wobblo::content
