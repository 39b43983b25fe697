#include "tests/support/AlertCapture.h"
#include "tests/support/DarkDesktop.h"
#include "tests/ui/MainRunner.h"
#include "tests/ui/WindowInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The mark of a refused field, told apart from the field as it looks unmarked by people who
// see no difference between red and green: the pixels of the real window, through the
// protanopia and deuteranopia simulations of Machado, Oliveira and Fernandes (2009, severity
// 1), compared by WCAG's contrast of relative luminance. The border is what carries the mark
// where the colours do not.
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// How far in from a field's edge the mark's border reaches, in pixels.
constexpr int MarkBorder = 3;

struct Vision {
    const char* name;
    Matrix matrix; // on linear RGB
};

const std::array<Vision, 3> Visions = {{
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
}};

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb pixel, const Matrix& m) {
    const std::array<double, 3> rgb = {Linear(qRed(pixel)), Linear(qGreen(pixel)),
                                       Linear(qBlue(pixel))};
    std::array<double, 3> seen{};
    for (std::size_t i = 0; i < 3; ++i) {
        seen[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
    }
    return 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The contrast that nine in ten pixels of the mark's border reach or pass, and that of the
// field's middle, between `marked` and `unmarked` (the same field, the same size).
struct Figures {
    double border;
    double inside;
};

Figures Compare(const QImage& marked, const QImage& unmarked, const Matrix& m) {
    const int band = MarkBorder;
    std::vector<double> border;
    // Clear of the corners, which a style may round.
    for (int y = band; y < marked.height() - band; ++y) {
        for (int x = 0; x < marked.width(); ++x) {
            const bool edge = x < band || x >= marked.width() - band;
            if (edge) {
                border.push_back(
                    Contrast(Luminance(marked.pixel(x, y), m), Luminance(unmarked.pixel(x, y), m)));
            }
        }
    }
    for (int x = band; x < marked.width() - band; ++x) {
        for (const int y :
             {0, 1, 2, marked.height() - 3, marked.height() - 2, marked.height() - 1}) {
            border.push_back(
                Contrast(Luminance(marked.pixel(x, y), m), Luminance(unmarked.pixel(x, y), m)));
        }
    }
    std::sort(border.begin(), border.end());
    const QPoint middle(band + 2, marked.height() / 2); // beside the centred text
    return {border[border.size() / 10],
            Contrast(Luminance(marked.pixel(middle), m), Luminance(unmarked.pixel(middle), m))};
}

QImage Shot(QWidget& field) {
    QCoreApplication::processEvents();
    return field.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct FieldRow {
    const char* field;
    const char* next; // where Tab goes from it
    bool focused;     // compared with the focus in both: figures only
};

TEST(RefusalMark, StandsOutFromTheUnmarkedFieldForRedGreenBlindness) {
    const FieldRow rows[] = {
        {"?CostPrice", "?ProfitLM", false},    // white
        {"?ProfitLM", "?SellingPrice", false}, // green
        {"?GP_Margin", "?Close", false},       // green
        {"?CostPrice", "?ProfitLM", true},     // orange, the focus colour
    };
    for (const bool darkTheme : {false, true}) {
        std::optional<DarkDesktop> dark;
        if (darkTheme) {
            dark.emplace();
        }
        for (const FieldRow& row : rows) {
            SCOPED_TRACE(std::string(row.field) + (row.focused ? " focused" : "") +
                         (darkTheme ? " dark" : ""));
            AlertCapture alerts;
            RunMainWith([&](QWidget& window) {
                auto* field = Find<QLineEdit>(window, row.field);
                TypeInto(window, row.field, QStringLiteral("0"));
                QTest::keyClick(field, Qt::Key_Tab);
                if (row.focused) {
                    QTest::mouseClick(field, Qt::LeftButton);
                    field->deselect();
                }
                const QImage unmarked = Shot(*field);
                if (row.focused) {
                    field->selectAll();
                    QTest::keyClicks(field, QStringLiteral("1.500"));
                } else {
                    TypeInto(window, row.field, QStringLiteral("1.500"));
                }
                QTest::keyClick(field, Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), Find<QWidget>(window, row.next));
                if (row.focused) {
                    // Calculate goes back to the refused field.
                    Click(window, "?Button3");
                    ASSERT_TRUE(field->hasFocus());
                    field->deselect();
                }
                QTest::qWait(700); // past the flash
                const QImage marked = Shot(*field);
                ASSERT_EQ(marked.size(), unmarked.size());
                for (const Vision& vision : Visions) {
                    const Figures figures = Compare(marked, unmarked, vision.matrix);
                    std::printf("%-12s %-13s%s%s border %5.2f:1  inside %5.2f:1\n", row.field,
                                vision.name, row.focused ? " focused" : "",
                                darkTheme ? " dark" : "", figures.border, figures.inside);
                    // With the focus no one colour stands out from the focus orange both for
                    // normal sight and for protanopia; there the note and the focus carry it.
                    if (!row.focused) {
                        EXPECT_GE(figures.border, 3.0) << vision.name;
                    }
                }
                Click(window, "?Close");
            });
        }
    }
}

} // namespace
