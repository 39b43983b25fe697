#include "ui/Zentavo003Controls.h"
#include "ui/Zentavo003Window.h"

#include "calc/Calculation.h"
#include "platform/toolkit/Window.h"
#include "tests/support/CLibraryLocale.h"
#include "tests/support/DarkDesktop.h"
#include "tests/ui/MainRunner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

// The window rendered headless: against the committed picture docs/window.png, and by the
// colours it must show wherever one thing alone is drawn. Font hinting may move a few
// pixels; a missing picture or a moved control changes far more than that.
// ZENTAVO_UPDATE_REFERENCE=1 writes the picture afresh instead of comparing.
namespace {

constexpr int ChannelTolerance = 64;     // per colour channel, out of 255
constexpr double DifferingShare = 0.003; // of all pixels
constexpr int ColourTolerance = 3;       // a flat colour sampled where nothing else is drawn
constexpr int SmoothedLine = 40;         // a slanted line's colour beside its smoothed edge

QImage Grab(QWidget* widget) {
    QCoreApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// No focus: a field with the focus shows its focus colours and a blinking cursor.
QImage GrabWithoutFocus(QWidget* window) {
    if (QWidget* focus = window->focusWidget()) {
        focus->clearFocus();
    }
    return Grab(window);
}

QImage Render(toolkit::Window& window) {
    window.Open();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.Handle()));
    return GrabWithoutFocus(window.Handle());
}

// The window as the program shows it: opened by Main, the website link set up.
QImage RenderMain() {
    QImage image;
    RunMainWith([&image](QWidget& window) {
        image = GrabWithoutFocus(&window);
        window.close();
    });
    return image;
}

bool Near(QRgb pixel, QRgb colour, int tolerance = ColourTolerance) {
    return std::abs(qRed(pixel) - qRed(colour)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

std::string Describe(QRgb pixel) {
    return std::to_string(qRed(pixel)) + "," + std::to_string(qGreen(pixel)) + "," +
           std::to_string(qBlue(pixel));
}

constexpr QRgb Orange = 0xF77B03;
constexpr QRgb Face = 0xBDB76B;

// The real window, opened and rendered without focus.
class RealWindow : public ::testing::Test {
protected:
    void SetUp() override { image = Render(window); }

    QRect Box(int id) const { return window.Position(id); }
    QPoint Units(int x, int y) const {
        return {window.Units().ToPixelsX(x), window.Units().ToPixelsY(y)};
    }
    // Whether `colour` is drawn at `at` or right beside it: a slanted line is smoothed, so
    // its full colour lies within a pixel of where it runs.
    bool DrawnNear(QPoint at, QRgb colour, int tolerance) const {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (Near(image.pixel(at + QPoint(dx, dy)), colour, tolerance)) {
                    return true;
                }
            }
        }
        return false;
    }

    CalculationValues values;
    toolkit::Window window{ZENTAVO003_RSC, zentavo003::Bindings(values)};
    QImage image;
};

// The pixels of `a` and `b` that differ by more than `tolerance` in a colour channel; every
// pixel when their sizes differ.
long DifferingPixels(const QImage& a, const QImage& b, int tolerance) {
    if (a.size() != b.size()) {
        return static_cast<long>(a.width()) * a.height();
    }
    const auto differs = [tolerance](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) > tolerance ||
               std::abs(qGreen(p) - qGreen(q)) > tolerance ||
               std::abs(qBlue(p) - qBlue(q)) > tolerance;
    };
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += differs(a.pixel(x, y), b.pixel(x, y)) ? 1 : 0;
        }
    }
    return differing;
}

TEST(Render, WindowLooksLikeTheReference) {
    const QString reference = QStringLiteral(ZENTAVO_SOURCE_DIR "/docs/window.png");
    const QImage rendered = RenderMain();
    ASSERT_FALSE(rendered.isNull());
    if (qEnvironmentVariableIntValue("ZENTAVO_UPDATE_REFERENCE") != 0) {
        ASSERT_TRUE(rendered.save(reference));
        GTEST_SKIP() << "wrote " << reference.toStdString();
    }
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << "no reference picture at " << reference.toStdString();
    ASSERT_EQ(rendered.size(), expected.size());

    const long differing = DifferingPixels(rendered, expected, ChannelTolerance);
    const double share = static_cast<double>(differing) / (rendered.width() * rendered.height());
    if (share > DifferingShare) {
        rendered.save(QStringLiteral("window-rendered.png"));
    }
    EXPECT_LE(share, DifferingShare) << differing << " pixels differ; the rendering was saved as "
                                     << "window-rendered.png in the test's working directory";
}

// What a theme can change: the whole window without focus, and a button with the focus
// (its mark is drawn in the text colour).
struct Looks {
    QImage window;
    QImage focusedButton;
};

enum class DarkWhen { Never, AtStart, Meanwhile };

Looks RenderLooks(DarkWhen when) {
    std::optional<DarkDesktop> dark;
    if (when == DarkWhen::AtStart) {
        dark.emplace();
    }
    Looks looks;
    RunMainWith([&](QWidget& window) {
        if (when == DarkWhen::Meanwhile) {
            dark.emplace();
        }
        looks.window = GrabWithoutFocus(&window);
        auto* calculate = Find<QPushButton>(window, "?Button3");
        calculate->setFocus(Qt::TabFocusReason);
        looks.focusedButton = Grab(calculate);
        window.close();
    });
    return looks;
}

// Every colour comes from the definition: the window looks the same, pixel for pixel, on a
// dark desktop theme, whether it was set before the window opened or while it is open.
TEST(Render, DarkDesktopThemeChangesNothing) {
    const Looks light = RenderLooks(DarkWhen::Never);
    ASSERT_FALSE(light.window.isNull());
    ASSERT_FALSE(light.focusedButton.isNull());
    const struct {
        const char* name;
        DarkWhen when;
    } rows[] = {{"dark_at_start", DarkWhen::AtStart}, {"dark_meanwhile", DarkWhen::Meanwhile}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Looks dark = RenderLooks(row.when);
        // Pixel for pixel: no tolerance.
        const long window = DifferingPixels(dark.window, light.window, 0);
        const long button = DifferingPixels(dark.focusedButton, light.focusedButton, 0);
        if (window != 0 || button != 0) {
            dark.window.save(QStringLiteral("window-%1.png").arg(QLatin1String(row.name)));
            dark.focusedButton.save(QStringLiteral("button-%1.png").arg(QLatin1String(row.name)));
        }
        EXPECT_EQ(window, 0) << "pixels of the window; it was saved in the working directory";
        EXPECT_EQ(button, 0) << "pixels of the focused button; it was saved there too";
    }
}

// The window as the program shows it with the C library and Qt in `locale`, as LANG sets them;
// a null image when the locale cannot be made here.
QImage RenderMainIn(const char* locale) {
    const CLibraryLocale inLocale(locale);
    return inLocale.Active() ? RenderMain() : QImage();
}

// No text of the program is cased or compared by the locale's rules: under Turkish ones the
// capital of "i" is "İ", a resource name cased by them names nothing ("CLEAR_iCO"), and the
// icons vanished. German writes the fields' zeros as Turkish does (0,00), so the two windows
// are the same, pixel for pixel.
TEST(Render, TurkishCasingChangesNothing) {
    const QImage german = RenderMainIn("de_DE");
    const QImage turkish = RenderMainIn("tr_TR");
    if (german.isNull() || turkish.isNull()) {
        GTEST_SKIP() << "no de_DE or tr_TR locale can be made here (localedef)";
    }
    const long differing = DifferingPixels(german, turkish, 0);
    if (differing != 0) {
        turkish.save(QStringLiteral("window-tr_TR.png"));
    }
    EXPECT_EQ(differing, 0) << "pixels differ; the Turkish window was saved in the working "
                               "directory as window-tr_TR.png";
}

// Each place shows one thing only, away from texts, icons, frames and other controls.
struct SampleRow {
    const char* name;
    int control; // whose position the place is taken from; 0: the window's client area
    QPoint (*place)(const QRect& box);
    QRgb colour;
};

// clang-format off
const std::array<SampleRow, 10> Samples = {{
    {"white_field", Controls::CostPrice,
     [](const QRect& b) { return QPoint(b.left() + 4, b.center().y()); }, 0xFFFFFF},
    {"green_field", Controls::GP_Margin,
     [](const QRect& b) { return QPoint(b.right() - 4, b.center().y()); }, 0x006400},
    {"gold_field", Controls::CostPricePercent,
     [](const QRect& b) { return QPoint(b.left() + 4, b.center().y()); }, 0xB8860B},
    // between the box's border and the instructions laid over it
    {"box_fill", Controls::Box1,
     [](const QRect& b) { return QPoint(b.left() + 4, b.center().y()); }, 0xFFFACD},
    {"box_border", Controls::Box1,
     [](const QRect& b) { return QPoint(b.left(), b.center().y()); }, 0xF77B03},
    {"orange_line", Controls::Line1, [](const QRect& b) { return b.center(); }, Orange},
    // a quarter of the way along, clear of the grey line that crosses its middle
    {"grey_line", Controls::Line2_2,
     [](const QRect& b) { return QPoint(b.left() + b.width() / 4, b.center().y()); }, 0x808080},
    // right of the calculator frame, under nothing
    {"window_background", 0,
     [](const QRect& b) { return QPoint(b.right() - 6, b.bottom() - 6); }, 0xD9D7A3},
    {"window_background_between_box_and_frame", Controls::Box1,
     [](const QRect& b) { return QPoint(b.right() + 4, b.center().y()); }, 0xD9D7A3},
    {"button_face", Controls::Button2,
     [](const QRect& b) { return QPoint(b.left() + 4, b.top() + 4); }, Face},
}};
// clang-format on

TEST_F(RealWindow, ShowsItsColoursWhereNothingElseIsDrawn) {
    for (const SampleRow& row : Samples) {
        SCOPED_TRACE(row.name);
        const QRect box = row.control == 0 ? window.Handle()->rect() : Box(row.control);
        const QPoint at = row.place(box);
        ASSERT_TRUE(image.rect().contains(at));
        const QRgb pixel = image.pixel(at);
        EXPECT_TRUE(Near(pixel, row.colour))
            << "at " << at.x() << "," << at.y() << ": " << Describe(pixel) << ", expected "
            << Describe(row.colour);
    }
}

// The style's gradient must not wash the face out towards the window's background.
TEST_F(RealWindow, ButtonsShowTheirFlatFace) {
    for (int id : {Controls::Close, Controls::Button2, Controls::Button3}) {
        SCOPED_TRACE(id);
        // The top rows, above the icon and the text, and inside the border.
        const QRect face = Box(id).adjusted(3, 3, -3, 0);
        int off = 0;
        QRgb seen = Face;
        for (int y = face.top(); y < face.top() + 3; ++y) {
            for (int x = face.left(); x <= face.right(); ++x) {
                if (!Near(image.pixel(x, y), Face)) {
                    ++off;
                    seen = image.pixel(x, y);
                }
            }
        }
        EXPECT_EQ(off, 0) << "for example " << Describe(seen);
    }
}

TEST_F(RealWindow, PressedButtonDarkensAndFocusedButtonIsMarked) {
    auto* button = static_cast<QPushButton*>(window.Control(Controls::Button3));
    const QImage plain = Grab(button);
    const QPoint inside(4, 4);
    ASSERT_TRUE(Near(plain.pixel(inside), Face)) << Describe(plain.pixel(inside));

    button->setDown(true);
    const QRgb pressed = Grab(button).pixel(inside);
    button->setDown(false);
    EXPECT_LT(qRed(pressed), qRed(Face) - 10) << Describe(pressed);
    EXPECT_LT(qGreen(pressed), qGreen(Face) - 10) << Describe(pressed);

    QApplication::setActiveWindow(window.Handle());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.Handle()));
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    const QImage focused = Grab(button);
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            changed += Near(plain.pixel(x, y), focused.pixel(x, y), 40) ? 0 : 1;
        }
    }
    // At least a mark all round the face.
    EXPECT_GE(changed, plain.width() + plain.height()) << changed << " pixels changed";
}

// ?Line7 falls from below the right end of Cost Price to above the left end of Margin %:
// orange a quarter and three quarters of the way down that course, and none on the other
// diagonal of its box.
TEST_F(RealWindow, LineSevenRunsDownToTheRight) {
    const QPoint from = Units(227, 106);
    const QPoint to = Units(364, 146);
    const auto along = [&](QPoint a, QPoint b, double t) {
        return QPoint(a.x() + static_cast<int>((b.x() - a.x()) * t + 0.5),
                      a.y() + static_cast<int>((b.y() - a.y()) * t + 0.5));
    };
    const QPoint rising(from.x(), to.y());
    const QPoint risingEnd(to.x(), from.y());
    for (double t : {0.25, 0.75}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(DrawnNear(along(from, to, t), Orange, SmoothedLine));
        EXPECT_FALSE(DrawnNear(along(rising, risingEnd, t), Orange, SmoothedLine));
    }
    // It reaches both of its ends and stops there.
    for (double t : {0.02, 0.98}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(DrawnNear(along(from, to, t), Orange, SmoothedLine));
    }
    for (double t : {-0.06, 1.06}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(DrawnNear(along(from, to, t), Orange, SmoothedLine));
    }
}

} // namespace
