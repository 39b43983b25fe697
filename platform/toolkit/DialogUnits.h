#pragma once

class QFont;
class QPoint;
class QRect;

// Dialog units of a font, as a dialog box computes them: one unit across is a quarter of
// the font's average character width (the width of "A".."Z" and "a".."z" over 52,
// rounded), one unit down an eighth of its character height.
namespace toolkit {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int charWidth, int charHeight) : charWidth_(charWidth), charHeight_(charHeight) {}

    int CharWidth() const { return charWidth_; }
    int CharHeight() const { return charHeight_; }

    // Pixels (device-independent) for a distance in units, rounded to the nearest pixel.
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(int x, int y, int w, int h) const;

private:
    int charWidth_;
    int charHeight_;
};

} // namespace toolkit
