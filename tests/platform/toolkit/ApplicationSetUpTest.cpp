/*
 * Checks what setting up the application does to Qt's global state: the widget style, the font
 * substitutes and the default font. That state outlives a test, so the fixture runs the set-up
 * again after each one. Two tests first move the style or the font away, so that the set-up has
 * something to replace. The last test shows that building a window does not do this work itself.
 */
#include "platform/toolkit/ApplicationSetUp.h"

#include "decimal/Decimal.h"
#include "platform/toolkit/Window.h"
#include "tests/platform/toolkit/TestWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QStyle>
#include <QStyleFactory>

#include <array>
#include <string>

namespace {

std::string StyleName() {
    return QApplication::style()->name().toLower().toStdString();
}

// Qt keeps the family names of its substitutes in lower case.
std::string Substitute(const char* face) {
    return QFont::substitute(QString::fromLatin1(face)).toLower().toStdString();
}

// The desktop may have chosen another style; whatever it was, the test leaves the
// program's own behind.
class ApplicationSetUp : public ::testing::Test {
protected:
    void TearDown() override { toolkit::SetUpApplication(toolkit_test::TestWindow.font); }
};

TEST_F(ApplicationSetUp, ReplacesTheDesktopsStyleAndKeepsItsOwn) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_EQ(StyleName(), "windows");
    toolkit::SetUpApplication(toolkit_test::TestWindow.font);
    EXPECT_EQ(StyleName(), "fusion");

    // A second call leaves the style object, and so what widgets took from it, alone.
    const QStyle* first = QApplication::style();
    toolkit::SetUpApplication(toolkit_test::TestWindow.font);
    EXPECT_EQ(QApplication::style(), first);
}

TEST_F(ApplicationSetUp, NamesOfTheDefinitionsFacesFindTheInstalledOnes) {
    toolkit::SetUpApplication(toolkit_test::TestWindow.font);
    EXPECT_EQ(Substitute("MS Sans Serif"), "liberation sans");
    EXPECT_EQ(Substitute("Microsoft Sans Serif"), "liberation sans");
    EXPECT_EQ(Substitute("Segoe Print"), "comic neue");
    EXPECT_EQ(Substitute("Liberation Sans"), "liberation sans") << "an installed face stays";
}

TEST_F(ApplicationSetUp, TheDialogFaceIsTheApplicationsDefault) {
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 14));
    toolkit::SetUpApplication(toolkit_test::TestWindow.font);
    // QFontInfo reports the face really used after substitution, where the font itself would just
    // repeat the name asked for.
    const QFontInfo used(QApplication::font());
    EXPECT_EQ(used.family().toStdString(), "Liberation Sans");
    EXPECT_EQ(QApplication::font().pointSize(), 8);
}

TEST_F(ApplicationSetUp, BuildingAWindowLeavesTheApplicationsStyleAlone) {
    // Starting from a style other than the set-up's makes a hidden call visible, since it would
    // turn the name to fusion.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    Decimal amount{7};
    Decimal big{9};
    Decimal result{7};
    // The window is handed pointers, so the three numbers are declared before it and outlive it.
    const std::array<Decimal*, 3> bindings{&amount, &big, &result};
    const toolkit::Window window(toolkit_test::TestWindow, bindings);
    EXPECT_EQ(StyleName(), "windows");
}

} // namespace
