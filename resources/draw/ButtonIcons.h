#pragma once

class QImage;

namespace pictures {

// The 16 x 16 orange button icons, drawn on the pixel grid so they stay sharp at their size.
QImage DrawExitIcon();
QImage DrawBrushIcon();
QImage DrawCalculatorIcon();

} // namespace pictures
