#include "resources/draw/ButtonIcons.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <array>
#include <functional>

namespace pictures {

namespace {

constexpr int Size = 16;

// One material of an icon: a vertical gradient from its top row to its bottom row, and
// whether it gets the bevel (a light top edge, a shaded bottom edge).
struct Material {
    QColor top;
    QColor bottom;
    bool bevel;
};

const QColor Outline(0x6E, 0x30, 0x00);
const Material Orange{QColor(0xFF, 0x9C, 0x2E), QColor(0xE0, 0x66, 0x00), true};
const Material BrightOrange{QColor(0xFF, 0xC0, 0x5A), QColor(0xF7, 0x7B, 0x03), true};

QColor Mix(const QColor& a, const QColor& b, double t) {
    const auto channel = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()), channel(a.alpha(), b.alpha()));
}

// Which material a pixel is made of; nullptr leaves it empty.
using Shape = std::function<const Material*(int x, int y)>;

using Cells = std::array<std::array<const Material*, Size>, Size>;

Cells Sample(const Shape& shape) {
    Cells cells{};
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            cells[y][x] = shape(x, y);
        }
    }
    return cells;
}

// The material of a cell; none outside the icon.
const Material* At(const Cells& cells, int x, int y) {
    return x < 0 || y < 0 || x >= Size || y >= Size ? nullptr : cells[y][x];
}

// The colour of pixel row `py` of `pixels` inside cell (x, y) of material `m`, `inY` rows
// below the cell's top: the gradient, lit or shaded on the shape's top and bottom edges.
QColor MaterialPixel(const Cells& cells, const Material& m, int x, int y, int inY, int py,
                     int pixels, int scale) {
    QColor c = Mix(m.top, m.bottom, py / double(pixels - 1));
    if (m.bevel && !At(cells, x, y - 1) && inY == 0) {
        c = Mix(c, Qt::white, 0.45);
    } else if (m.bevel && !At(cells, x, y + 1) && inY == scale - 1) {
        c = Mix(c, Outline, 0.25);
    }
    return c;
}

// The outline's alpha at a pixel (inX, inY) of the empty cell (x, y) that touches the shape
// only on a diagonal: at scale 1 half seen; finer, full towards the shape's corner and
// empty away from it.
int CornerAlpha(const Cells& cells, int x, int y, int inX, int inY, int scale) {
    int alpha = 0;
    for (const int dy : {-1, 1}) {
        for (const int dx : {-1, 1}) {
            if (!At(cells, x + dx, y + dy)) {
                continue;
            }
            // How far the pixel lies from the cell's corner that touches the shape,
            // along the diagonal: 0 there, 2 * (scale - 1) at the opposite corner.
            const int away = (dx < 0 ? inX : scale - 1 - inX) + (dy < 0 ? inY : scale - 1 - inY);
            const int a = scale == 1 ? 110 : away < scale - 1 ? 255 : away == scale - 1 ? 110 : 0;
            alpha = std::max(alpha, a);
        }
    }
    return alpha;
}

// Paints every pixel of the shape in its material's gradient, bevels its edges and lays a
// one-pixel dark outline round the whole shape: full on the straight sides, half on the
// diagonal corners so that the silhouette reads rounded without blurring.
//
// At a `scale` above 1 the shape keeps its cells, each `scale` pixels square, but the
// gradient, the bevel and the corners are drawn on the finer pixels: a thin highlight
// instead of a wide one, and a corner cut on the diagonal instead of a half-seen square.
QImage Render(const Shape& shape, int scale) {
    const Cells cells = Sample(shape);
    const auto at = [&cells](int x, int y) { return At(cells, x, y); };

    const int pixels = Size * scale;
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int py = 0; py < pixels; ++py) {
        for (int px = 0; px < pixels; ++px) {
            const int x = px / scale;
            const int y = py / scale;
            // Where the pixel lies in its cell: 0 at the cell's top or left, scale - 1 at
            // its bottom or right.
            const int inX = px % scale;
            const int inY = py % scale;
            if (const Material* m = at(x, y)) {
                image.setPixelColor(px, py, MaterialPixel(cells, *m, x, y, inY, py, pixels, scale));
                continue;
            }
            const bool side = at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1);
            if (side) {
                image.setPixelColor(px, py, Outline);
                continue;
            }
            const int alpha = CornerAlpha(cells, x, y, inX, inY, scale);
            if (alpha > 0) {
                QColor c = Outline;
                c.setAlpha(alpha);
                image.setPixelColor(px, py, c);
            }
        }
    }
    return image;
}

} // namespace

QImage DrawExitIcon(int scale) {
    // A door frame open on its left side, and an arrow leaving through the opening.
    return Render(
        [](int x, int y) -> const Material* {
            const bool frameTop = y >= 1 && y <= 2 && x >= 8 && x <= 14;
            const bool frameBottom = y >= 13 && y <= 14 && x >= 8 && x <= 14;
            const bool frameRight = x >= 13 && x <= 14 && y >= 1 && y <= 14;
            const bool frameStub = x >= 8 && x <= 9 && (y == 3 || y == 12);
            if (frameTop || frameBottom || frameRight || frameStub) {
                return &Orange;
            }
            const int fromAxis = y < 8 ? 7 - y : y - 8; // rows 7 and 8 are the axis
            const bool head = x >= 1 && x <= 4 && fromAxis <= x - 1;
            const bool shaft = x >= 5 && x <= 10 && fromAxis == 0;
            return head || shaft ? &BrightOrange : nullptr;
        },
        scale);
}

QImage DrawBrushIcon(int scale) {
    const Material Handle{QColor(0xF7, 0x8A, 0x1A), QColor(0xC4, 0x56, 0x00), true};
    const Material Ferrule{QColor(0xFF, 0xE2, 0xB0), QColor(0xB8, 0x8A, 0x55), false};
    const Material Bristles{QColor(0xFF, 0xB0, 0x40), QColor(0xF7, 0x7B, 0x03), false};
    const Material BristleShade{QColor(0xD8, 0x70, 0x08), QColor(0xB0, 0x4E, 0x00), false};
    // Laid along the diagonal from the top-right to the bottom-left: `along` grows towards
    // the bristles, `across` is constant along the brush.
    return Render(
        [&](int x, int y) -> const Material* {
            const int along = y - x;
            const int across = x + y;
            const bool handleEnd = along == -12 && across != 14; // rounds the end of the handle
            if (along >= -12 && along <= -5 && across >= 13 && across <= 15 && !handleEnd) {
                return &Handle;
            }
            if (along >= -4 && along <= -2 && across >= 12 && across <= 16) {
                return &Ferrule;
            }
            const int spread = (along + 1) / 2;             // the bristles fan out
            const bool tip = along == 7 && across % 4 == 1; // ragged ends
            if (along >= -1 && along <= 7 && !tip && across >= 12 - spread &&
                across <= 16 + spread) {
                const bool parting = along >= 0 && along <= 6 && across % 4 == 2;
                return parting ? &BristleShade : &Bristles;
            }
            return nullptr;
        },
        scale);
}

QImage DrawCalculatorIcon(int scale) {
    const Material Display{QColor(0xFF, 0xF6, 0xDC), QColor(0xF0, 0xD8, 0xA0), false};
    const Material DisplayShade{QColor(0xE8, 0xC8, 0x90), QColor(0xE8, 0xC8, 0x90), false};
    const Material Digit{QColor(0x8A, 0x3C, 0x00), QColor(0x8A, 0x3C, 0x00), false};
    const Material Key{QColor(0xFF, 0xF0, 0xD8), QColor(0xFF, 0xDC, 0xB0), false};
    const Material Equals{QColor(0x9A, 0x40, 0x00), QColor(0x7A, 0x30, 0x00), false};
    return Render(
        [&](int x, int y) -> const Material* {
            if (x < 3 || x > 12 || y < 1 || y > 14) {
                return nullptr;
            }
            if (x >= 4 && x <= 11 && y >= 2 && y <= 4) {
                if (y == 3 && (x == 8 || x == 10 || x == 11)) {
                    return &Digit; // a readout, right-aligned
                }
                return y == 2 ? &DisplayShade : &Display;
            }
            const int column = x - 4; // keys two pixels wide with a one-pixel gap
            const int row = y - 6;
            const bool keyColumn = column >= 0 && column < 8 && column % 3 != 2;
            const bool keyRow = row >= 0 && row < 8 && row % 3 != 2;
            if (keyColumn && column >= 6 && row >= 3 && row <= 7) {
                return &Equals; // the tall key at the bottom right
            }
            if (keyColumn && keyRow) {
                return &Key;
            }
            return &Orange;
        },
        scale);
}

} // namespace pictures
