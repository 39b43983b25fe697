#include "ui/Zentavo003Window.h"

#include "calc/Calculation.h"
#include "platform/toolkit/Window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <array>
#include <cstdlib>

// The window rendered headless against the committed picture docs/window.png. Font hinting
// may move a few pixels; a missing picture or a moved control changes far more than that.
// ZENTAVO_UPDATE_REFERENCE=1 writes the picture afresh instead of comparing.
namespace {

constexpr int ChannelTolerance = 64;     // per colour channel, out of 255
constexpr double DifferingShare = 0.003; // of all pixels

QImage Render() {
    CalculationValues values;
    std::array<Decimal*, 6> bindings{&values.CostPrice,    &values.ProfitLM,
                                     &values.SellingPrice, &values.GP_Markup,
                                     &values.GP_Margin,    &values.CostPricePercent};
    toolkit::Window window(ZENTAVO003_RSC, bindings);
    window.Open();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.Handle()));
    // No focus: a field with the focus shows its focus colours and a blinking cursor.
    if (QWidget* focus = window.Handle()->focusWidget()) {
        focus->clearFocus();
    }
    QCoreApplication::processEvents();
    return window.Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool Differs(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) > ChannelTolerance ||
           std::abs(qGreen(a) - qGreen(b)) > ChannelTolerance ||
           std::abs(qBlue(a) - qBlue(b)) > ChannelTolerance;
}

TEST(Render, WindowLooksLikeTheReference) {
    const QString reference = QStringLiteral(ZENTAVO_SOURCE_DIR "/docs/window.png");
    const QImage rendered = Render();
    ASSERT_FALSE(rendered.isNull());
    if (qEnvironmentVariableIntValue("ZENTAVO_UPDATE_REFERENCE") != 0) {
        ASSERT_TRUE(rendered.save(reference));
        GTEST_SKIP() << "wrote " << reference.toStdString();
    }
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << "no reference picture at " << reference.toStdString();
    ASSERT_EQ(rendered.size(), expected.size());

    long differing = 0;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            differing += Differs(rendered.pixel(x, y), expected.pixel(x, y)) ? 1 : 0;
        }
    }
    const double share = static_cast<double>(differing) / (rendered.width() * rendered.height());
    if (share > DifferingShare) {
        rendered.save(QStringLiteral("window-rendered.png"));
    }
    EXPECT_LE(share, DifferingShare) << differing << " pixels differ; the rendering was saved as "
                                     << "window-rendered.png in the test's working directory";
}

} // namespace
