/*
 * Grabs a shown window as an image and looks at single pixels to check lines, a box and their
 * colours. Positions come from the control definitions in window units and are converted by the
 * window itself, so no pixel position is fixed here. Lines are searched for within a pixel and a
 * colour tolerance, because they are smoothed; the box's fill and border must match exactly.
 */
#include "platform/toolkit/Window.h"

#include "tests/platform/toolkit/TestWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <array>
#include <cstdlib>
#include <span>
#include <string>

// Lines and boxes as drawn: lines in every direction from their (x, y) to (x + w, y + h),
// and colours changed while the window runs.
namespace {

using toolkit::ControlDef;

using toolkit_test::DefOf;
using toolkit_test::Khaki;
using toolkit_test::Lemon;
using toolkit_test::Orange;
using toolkit_test::TestWindow;
constexpr int BoxId = toolkit_test::Box;
// The colour of a smoothed line lies within a pixel of its course, near its own colour.
constexpr int Smoothed = 40;

// Compares the three channels one by one and ignores alpha. With a tolerance of 40, a red of 255
// accepts 215 and up.
bool Near(QRgb pixel, std::uint32_t colour, int tolerance) {
    const auto rgb = static_cast<QRgb>(colour);
    return std::abs(qRed(pixel) - qRed(rgb)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(rgb)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(rgb)) <= tolerance;
}

class LineAndBox : public ::testing::Test {
protected:
    void SetUp() override {
        window.Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Handle()));
    }

    QImage Grab() {
        // Pending events run first, so work that a setter has posted is done before the picture is
        // taken.
        QCoreApplication::processEvents();
        return window.Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QPoint Pixels(QPointF units) const {
        // Fractions are cut off before the conversion, so a middle of 10.5 units counts as 10.
        return {window.Units().ToPixelsX(static_cast<int>(units.x())),
                window.Units().ToPixelsY(static_cast<int>(units.y()))};
    }
    // At t = 0 this is the start and at t = 1 the end; values outside that range give points on
    // the line's extension.
    static QPoint Along(QPoint from, QPoint to, double t) {
        const QPointF at = QPointF(from) + (QPointF(to) - QPointF(from)) * t;
        return at.toPoint();
    }
    // Looks at the nine pixels around the point, which absorbs rounding. The point must lie at
    // least one pixel inside the image.
    static bool DrawnNear(const QImage& image, QPoint at, std::uint32_t colour) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (Near(image.pixel(at + QPoint(dx, dy)), colour, Smoothed)) {
                    return true;
                }
            }
        }
        return false;
    }

    toolkit::Window window{TestWindow, std::span<Decimal* const>{}};
};

TEST_F(LineAndBox, LinesRunFromTheirStartToTheirEndInEveryDirection) {
    const QImage image = Grab();
    // The lines are the controls numbered from FirstDrawn up to, but not including, the box.
    for (int id = toolkit_test::FirstDrawn; id < BoxId; ++id) {
        const ControlDef& line = DefOf(id);
        SCOPED_TRACE(std::string(line.name));
        const QPoint from = Pixels(QPointF(line.x, line.y));
        const QPoint to = Pixels(QPointF(line.x + line.w, line.y + line.h));

        // The widget is the line's bounding box, widened by the pen.
        const QRect box = window.Position(id);
        EXPECT_TRUE(box.contains(from) && box.contains(to));
        // A line running left or up has a negative w or h, hence the absolute lengths.
        EXPECT_GE(box.width(), std::abs(to.x() - from.x()));
        EXPECT_GE(box.height(), std::abs(to.y() - from.y()));

        for (double t : {0.1, 0.25, 0.5, 0.75, 0.9}) {
            SCOPED_TRACE(t);
            EXPECT_TRUE(DrawnNear(image, Along(from, to, t), Orange));
        }
        for (double t : {-0.15, 1.15}) {
            SCOPED_TRACE(t);
            EXPECT_FALSE(DrawnNear(image, Along(from, to, t), Orange)) << "beyond its ends";
        }
        // A level or upright line has no other diagonal, since swapping the ends would give the
        // line itself. The points 0.2 and 0.8 stay clear of the middle, where the two diagonals
        // cross.
        if (from.x() != to.x() && from.y() != to.y()) {
            // Nothing along the other diagonal of the same box.
            const QPoint otherFrom(from.x(), to.y());
            const QPoint otherTo(to.x(), from.y());
            for (double t : {0.2, 0.8}) {
                SCOPED_TRACE(t);
                EXPECT_FALSE(DrawnNear(image, Along(otherFrom, otherTo, t), Orange));
            }
        }
    }
}

TEST_F(LineAndBox, ColourSettersRedrawLinesAndBoxes) {
    constexpr std::uint32_t Blue = 0x0000FF;
    constexpr std::uint32_t Cyan = 0x00FFFF;
    const int line = toolkit_test::FirstDrawn;
    const ControlDef& def = DefOf(line);
    const QPoint middle = Pixels(QPointF(def.x + def.w / 2.0, def.y + def.h / 2.0));
    const QPoint inside = window.Position(BoxId).center();
    const QPoint border = QPoint(window.Position(BoxId).left(), inside.y());
    // The starting colours are checked first, so that the later checks prove a change.
    ASSERT_TRUE(DrawnNear(Grab(), middle, Orange));
    ASSERT_TRUE(Near(Grab().pixel(inside), Lemon, 0));

    window.SetTextColor(line, Blue);
    window.SetBackground(BoxId, Cyan);
    EXPECT_EQ(window.TextColor(line), Blue);
    EXPECT_EQ(window.Background(BoxId), Cyan);
    const QImage image = Grab();
    EXPECT_TRUE(DrawnNear(image, middle, Blue));
    EXPECT_FALSE(DrawnNear(image, middle, Orange));
    EXPECT_TRUE(Near(image.pixel(inside), Cyan, 0));
    EXPECT_TRUE(Near(image.pixel(border), Orange, 0)) << "the border keeps its colour";

    // Without a fill of its own the box lets the window's background show.
    window.SetBackground(BoxId, toolkit::NoColor);
    EXPECT_TRUE(Near(Grab().pixel(inside), Khaki, 0));
}

} // namespace
