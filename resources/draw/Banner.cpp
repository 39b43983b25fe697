/*
 * Paints the banner in layers: an opaque ground, faint wide swooshes, bright stripes, then grain
 * added straight to the finished pixels. Swooshes and stripes are both curves that get turned into
 * filled polygons, often several of differing width laid over each other. Coordinates are those of
 * the 1000 x 50 band throughout; the painter's scale maps them to the image, while the grain,
 * which bypasses the painter, does its own scaling.
 */
#include "resources/draw/Banner.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace pictures {

namespace {

constexpr int Width = 1000;
constexpr int Height = 50;

// A sweeping stripe: a cubic centre line with a width that swells in the middle and tapers
// to nothing at both ends.
struct Stripe {
    QPointF from;
    QPointF control1;
    QPointF control2;
    QPointF to;
    double width;
    QColor colour;
};

// The four weights add up to 1: t = 0 gives `from`, t = 1 gives `to`, and t = 0.5 weighs the
// points 1/8, 3/8, 3/8, 1/8.
QPointF Bezier(const Stripe& s, double t) {
    const double u = 1.0 - t;
    return u * u * u * s.from + 3 * u * u * t * s.control1 + 3 * u * t * t * s.control2 +
           t * t * t * s.to;
}

QPolygonF Ribbon(const Stripe& s, double widthScale) {
    constexpr int Steps = 160;
    std::vector<QPointF> upper;
    std::vector<QPointF> lower;
    for (int i = 0; i <= Steps; ++i) {
        const double t = double(i) / Steps;
        const QPointF p = Bezier(s, t);
        // The direction of the curve from two close points, clamped so that the ends use a
        // one-sided step. Only the direction counts, but the two points must differ or the
        // division by `length` fails.
        const QPointF q = Bezier(s, std::min(1.0, t + 0.001)) - Bezier(s, std::max(0.0, t - 0.001));
        const double length = std::hypot(q.x(), q.y());
        const QPointF normal(-q.y() / length, q.x() / length);
        // The exponent below 1 makes the stripe swell early: at t = 0.25 the sine is 0.71 and the
        // ribbon already has 81% of its full width.
        const double half =
            s.width * widthScale / 2 * std::pow(std::sin(std::numbers::pi * t), 0.6);
        upper.push_back(p + normal * half);
        lower.push_back(p - normal * half);
    }
    QPolygonF polygon;
    for (const QPointF& p : upper) {
        polygon << p;
    }
    // The second edge is walked backwards so that the outline runs out and back; in forward order
    // it would cross itself.
    for (auto it = lower.rbegin(); it != lower.rend(); ++it) {
        polygon << *it;
    }
    return polygon;
}

void PaintGround(QPainter& painter) {
    QLinearGradient across(QPointF(0, 0), QPointF(Width, 0));
    across.setColorAt(0.00, QColor(0x24, 0x22, 0x10));
    across.setColorAt(0.12, QColor(0x2E, 0x2A, 0x12));
    across.setColorAt(0.30, QColor(0x4A, 0x46, 0x1A));
    across.setColorAt(0.48, QColor(0x4E, 0x30, 0x18));
    across.setColorAt(0.66, QColor(0x44, 0x42, 0x18));
    across.setColorAt(0.84, QColor(0x52, 0x32, 0x1A));
    across.setColorAt(1.00, QColor(0x3A, 0x36, 0x14));
    painter.fillRect(QRect(0, 0, Width, Height), across);

    // Translucent black over the first gradient darkens the top and bottom edges and leaves y 17.5
    // to 37.5 untouched.
    QLinearGradient down(QPointF(0, 0), QPointF(0, Height));
    down.setColorAt(0.0, QColor(0, 0, 0, 70));
    down.setColorAt(0.35, QColor(0, 0, 0, 0));
    down.setColorAt(0.75, QColor(0, 0, 0, 0));
    down.setColorAt(1.0, QColor(0, 0, 0, 90));
    painter.fillRect(QRect(0, 0, Width, Height), down);
}

// A broad, faint swoosh in the ground's own colours gives the band depth.
void PaintSwoosh(QPainter& painter, const Stripe& s) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.colour);
    // The nested ribbons add up towards the centre line: one layer covers 16%, all four about 50%,
    // which gives a soft edge without a blur.
    for (const double scale : {1.0, 0.8, 0.6, 0.4}) {
        painter.setOpacity(0.16);
        painter.drawPolygon(Ribbon(s, scale));
    }
    painter.setOpacity(1.0);
}

void PaintStripe(QPainter& painter, const Stripe& s) {
    // Fade in and out along the stripe so that its ends melt into the ground.
    QLinearGradient along(s.from, s.to);
    QColor clear = s.colour;
    clear.setAlpha(0);
    // Positions are measured on the straight line between the end points, not along the curve.
    along.setColorAt(0.0, clear);
    along.setColorAt(0.25, s.colour);
    along.setColorAt(0.75, s.colour);
    along.setColorAt(1.0, clear);

    painter.setPen(Qt::NoPen);
    painter.setBrush(along);
    // The halo goes down before the body, which then covers its middle; where all three layers
    // overlap they reach about 27%.
    for (const double glow : {3.0, 2.2, 1.5}) {
        painter.setOpacity(0.1);
        painter.drawPolygon(Ribbon(s, glow));
    }
    painter.setOpacity(0.95);
    painter.drawPolygon(Ribbon(s, 1.0));

    QLinearGradient sheen(s.from, s.to);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 120));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setOpacity(0.5);
    painter.setBrush(sheen);
    painter.drawPolygon(Ribbon(s, 0.25));
    // Opacity stays set on the painter, so it is put back for whatever is drawn next.
    painter.setOpacity(1.0);
}

// A fine grain, seeded so that the picture comes out the same on every run; one grain is
// `scale` pixels square, so that the band has the same texture at every scale.
void PaintGrain(QImage& image, int scale) {
    std::mt19937 random(20240607u);
    for (int y = 0; y < Height; ++y) {
        std::vector<int> offsets(Width);
        for (int& offset : offsets) {
            // One offset from -4 to 4 serves all three channels of a grain, changing its
            // brightness rather than its tint.
            offset = static_cast<int>(random() % 9) - 4;
        }
        // The row's offsets are reused for `scale` image rows, so the random sequence is consumed
        // alike at every scale.
        for (int row = y * scale; row < (y + 1) * scale; ++row) {
            auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int x = 0; x < Width * scale; ++x) {
                const int offset = offsets[static_cast<std::size_t>(x / scale)];
                const auto clamp = [offset](int v) { return std::clamp(v + offset, 0, 255); };
                pixels[x] =
                    qRgb(clamp(qRed(pixels[x])), clamp(qGreen(pixels[x])), clamp(qBlue(pixels[x])));
            }
        }
    }
}

} // namespace

QImage DrawBanner(int scale) {
    const QColor Red(0xC4, 0x2A, 0x14);
    const QColor YellowOlive(0xB8, 0xAA, 0x2C);
    const QColor Green(0x4C, 0x8A, 0x26);
    const QColor LightOlive(0x6E, 0x6A, 0x28);
    const QColor Rust(0x6A, 0x38, 0x1C);
    // clang-format off
    // The caption sits over x 9..80, y 8..30: no stripe passes there.
    const Stripe swooshes[] = {
        {{ 90, 70}, {300, 40}, {380, -20}, {640, -10}, 44, LightOlive},
        {{420, -14},{600, 0},  {700,  70}, {1000, 60}, 50, Rust},
        {{680, 66}, {800, 50}, {880, -10}, {1080, -6}, 40, LightOlive},
    };
    // Later stripes cover earlier ones. Each centre line starts and ends above or below the band,
    // so the tapered tips are cut off by the image's edge.
    const Stripe stripes[] = {
        {{ 70, 64}, {230, 46}, {300,  -4}, {520, -12}, 16, Red},
        {{120, 68}, {290, 50}, {360,   4}, {600, -10},  9, YellowOlive},
        {{180, 66}, {350, 54}, {430,  10}, {680,  -8}, 13, Green},
        {{390, 62}, {520, 62}, {600,  -8}, {800, -14},  7, Red},
        {{440, -10},{600, 12}, {700,  60}, {900,  62}, 11, YellowOlive},
        {{500, -12},{660, 6},  {760,  54}, {980,  64}, 18, Red},
        {{600, -8}, {720, 2},  {820,  46}, {1040, 58},  9, Green},
        {{700, 64}, {820, 52}, {900,   6}, {1060, -10}, 14, YellowOlive},
        {{250, -10},{330, 14}, {380,  40}, {470,  64},  6, Green},
        {{820, 64}, {900, 40}, {940,  10}, {1020, -10}, 8, Red},
    };
    // clang-format on

    QImage image(Width * scale, Height * scale, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The same band, its curves drawn on the finer grid.
    painter.scale(scale, scale);
    // Must come first: a new QImage has uninitialised pixels, and the ground's opaque fill covers
    // them all.
    PaintGround(painter);
    for (const Stripe& s : swooshes) {
        PaintSwoosh(painter, s);
    }
    for (const Stripe& s : stripes) {
        PaintStripe(painter, s);
    }
    // Painting has to end before PaintGrain writes to the image's memory directly.
    painter.end();
    PaintGrain(image, scale);
    return image;
}

} // namespace pictures
