#pragma once

class QImage;

namespace pictures {

// The 16 x 16 orange button icons, drawn on the pixel grid so they stay sharp at their size;
// at a `scale` of 2, 32 x 32 for a screen of twice the density.
QImage DrawExitIcon(int scale = 1);
QImage DrawBrushIcon(int scale = 1);
QImage DrawCalculatorIcon(int scale = 1);

} // namespace pictures
