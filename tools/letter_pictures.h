#pragma once

// The pictures beside the letters, each in the right part of the page (x from 300),
// or above the word on the pages of the signs.
#include "page_canvas.h"

namespace alphabet {

using page_canvas::Canvas;

void watermelon(Canvas& c);
void drum(Canvas& c);
void grapes(Canvas& c);
void mushroom(Canvas& c);
void dolphin(Canvas& c);
void raccoon(Canvas& c);
void hedgehog(Canvas& c);
void giraffe(Canvas& c);
void star(Canvas& c);
void turkey(Canvas& c);
void yoghurt(Canvas& c);
void whale(Canvas& c);
void lion(Canvas& c);
void ball(Canvas& c);
void rolyPoly(Canvas& c);
void octopus(Canvas& c);

void ringPyramid(Canvas& c);
void robot(Canvas& c);
void sun(Canvas& c);
void cake(Canvas& c);
void snail(Canvas& c);
void flamingo(Canvas& c);
void hamster(Canvas& c);
void chick(Canvas& c);
void teapot(Canvas& c);
void balloons(Canvas& c);
void puppy(Canvas& c);
void appleCore(Canvas& c);
void cheese(Canvas& c);
void goose(Canvas& c);
void excavator(Canvas& c);
void spinningTop(Canvas& c);
void apple(Canvas& c);

} // namespace alphabet
