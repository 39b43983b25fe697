/*
 * Checks the toolkit's text, resource-name, dialog-unit and font conversions without opening a
 * window. The UTF-8 rows are converted while their table is built, so the loop after it compares
 * finished results. The locale test runs the resource names again under other casing rules, one
 * locale to a pass. The font tests expect Liberation Sans and Comic Neue to be installed, because
 * they ask which face was really matched.
 */
#include "platform/toolkit/DialogUnits.h"
#include "platform/toolkit/Fonts.h"
#include "platform/toolkit/Pictures.h"
#include "platform/toolkit/Text1252.h"
#include "tests/support/CLibraryLocale.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QRect>

namespace {

TEST(Text1252, DecodesEuroAndPoundAndJoinsLineBreaks) {
    EXPECT_EQ(toolkit::FromWindows1252("(\x80, $, \xA3, etc.)"),
              QString::fromUtf8("(€, $, £, etc.)"));
    // A CR LF pair becomes one line feed, so the two pairs here leave two and the blank line
    // between the words survives.
    EXPECT_EQ(toolkit::FromWindows1252("one\r\n\r\ntwo"), QStringLiteral("one\n\ntwo"));
    // A hex escape runs on through any hex digits after it. The q is none, so 0x93 stays a byte of
    // its own.
    EXPECT_EQ(toolkit::FromWindows1252("\x93quoted\x94"), QString::fromUtf8("“quoted”"));
}

// What a UTF-8 text becomes in a definition: the text it shows, or nothing when refused.
struct Converted {
    bool ok;
    QString shown;
};

// Taking the array by reference keeps the literal's length in its type. A refused text is decoded
// as well, so a row can check that nothing of it is shown.
template <std::size_t N> Converted FromUtf8ViaWindows1252(const char (&utf8)[N]) {
    const auto text = toolkit::Windows1252FromUtf8(utf8);
    return {text.ok, toolkit::FromWindows1252(text.View())};
}

// The stray-byte row writes its literal in two pieces because "\xA9b" would be read as a single,
// longer escape.
TEST(Text1252, Utf8SettingShowsExactlyOrIsRefused) {
    struct Row {
        const char* name;
        Converted converted;
        const char* shown; // UTF-8; nullptr: refused
    };
    // The byte escapes keep these rows independent of the source file's encoding.
    const Row rows[] = {
        {"plain host", FromUtf8ViaWindows1252("www.example.com"), "www.example.com"},
        {"quotes and a raw string's end", FromUtf8ViaWindows1252(")zentavo_website\"\\"),
         ")zentavo_website\"\\"},
        {"empty", FromUtf8ViaWindows1252(""), ""},
        {"latin-1 letter", FromUtf8ViaWindows1252("caf\xC3\xA9.example"), "caf\xC3\xA9.example"},
        {"euro and curly quotes", FromUtf8ViaWindows1252("\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"),
         "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
        {"omega has no byte", FromUtf8ViaWindows1252("\xCE\xA9.example"), nullptr},
        {"four-byte character", FromUtf8ViaWindows1252("\xF0\x9F\x98\x80"), nullptr},
        {"overlong slash", FromUtf8ViaWindows1252("\xC0\xAF"), nullptr},
        {"cut sequence", FromUtf8ViaWindows1252("a\xC3"), nullptr},
        {"stray continuation byte",
         FromUtf8ViaWindows1252("a\xA9"
                                "b"),
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.converted.ok, row.shown != nullptr);
        // QString compares null and empty as equal, so the accepted empty text and a refused one
        // look alike here; the check of ok above tells them apart.
        EXPECT_EQ(row.converted.shown,
                  row.shown != nullptr ? QString::fromUtf8(row.shown) : QString());
    }
}

// The name is put in capitals, its dot becomes an underscore and ":/" goes in front.
TEST(Text1252, PictureFileNamesBecomeResourceNames) {
    EXPECT_EQ(toolkit::ResourcePath("Banner2.jpg"), QStringLiteral(":/BANNER2_JPG"));
    EXPECT_EQ(toolkit::ResourcePath("claculator.ico"), QStringLiteral(":/CLACULATOR_ICO"));
}

// Under Turkish or Azerbaijani casing the capital of "i" is "İ": a name cased by the locale's
// rules names no resource ("CLEAR_iCO"), and the pictures vanish.
TEST(Text1252, ResourceNamesAreTheSameInEveryLocale) {
    for (const char* locale : {"tr_TR", "az_AZ"}) {
        SCOPED_TRACE(locale);
        const CLibraryLocale inLocale(locale);
        // GTEST_SKIP returns from the test, so a missing tr_TR locale leaves az_AZ untried as
        // well.
        if (!inLocale.Active()) {
            GTEST_SKIP() << "no " << locale << " locale can be made here (localedef)";
        }
        EXPECT_EQ(toolkit::ResourcePath("clear.ico"), QStringLiteral(":/CLEAR_ICO"));
        EXPECT_EQ(toolkit::ResourcePath("BRuleNo.ico"), QStringLiteral(":/BRULENO_ICO"));
        EXPECT_EQ(toolkit::ResourcePath("greenpepper.ico"), QStringLiteral(":/GREENPEPPER_ICO"));
        // The scale follows the finished name, and its x stays small.
        EXPECT_EQ(toolkit::PixelsResourcePath("claculator.ico", 2),
                  QStringLiteral(":/CLACULATOR_ICO@2x"));
    }
}

TEST(DialogUnits, QuarterCharacterAcrossEighthDownRounded) {
    // The character cell is 6 by 13 pixels, so x is multiplied by 6/4 and y by 13/8.
    const toolkit::DialogUnits units(6, 13);
    EXPECT_EQ(units.ToPixelsX(4), 6);
    EXPECT_EQ(units.ToPixelsX(447), 671); // 670.5 rounds up
    EXPECT_EQ(units.ToPixelsY(8), 13);
    EXPECT_EQ(units.ToPixelsY(37), 60); // 60.125
    // Position and size are converted separately: 2 * 6/4 = 3, 4 * 13/8 = 6.5 which rounds up to
    // 7, then 6 and 13.
    EXPECT_EQ(units.ToPixels(2, 4, 4, 8), QRect(3, 7, 6, 13));
}

// The pixel sizes depend on how the face is rendered, so the two point sizes are compared with
// each other, not with fixed numbers.
TEST(DialogUnits, ComeFromTheFontsLetters) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    const toolkit::DialogUnits small(font);
    font.setPointSize(16);
    const toolkit::DialogUnits large(font);
    EXPECT_GT(small.CharWidth(), 0);
    EXPECT_GT(large.CharWidth(), small.CharWidth());
    EXPECT_GT(large.CharHeight(), small.CharHeight());
}

TEST(Fonts, MissingFacesHaveInstalledStandIns) {
    for (const char* face : {"MS Sans Serif", "Microsoft Sans Serif"}) {
        SCOPED_TRACE(face);
        const QFont font = toolkit::ResolveFont({.typeface = face}, {});
        // QFontInfo names the face that was matched, whereas QFont would repeat the name it was
        // given.
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    }
    const QFont caption = toolkit::ResolveFont(
        {.typeface = "Segoe Print", .points = 14, .weight = toolkit::Bold}, {});
    EXPECT_EQ(QFontInfo(caption).family(), QStringLiteral("Comic Neue"));
    EXPECT_TRUE(QFontInfo(caption).bold());
}

TEST(Fonts, WhatAControlLeavesOutComesFromTheWindow) {
    const toolkit::FontSpec window{
        .typeface = "MS Sans Serif", .points = 8, .weight = 400, .color = 0x123456};
    const QFont bold = toolkit::ResolveFont({.weight = toolkit::Bold}, window);
    EXPECT_EQ(bold.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(bold.pointSize(), 8);
    EXPECT_EQ(bold.weight(), QFont::Bold);
    EXPECT_EQ(toolkit::ResolveColor({}, window), 0x123456u);
    // White is a colour like any other here: given explicitly, it is not taken for a colour left
    // out.
    EXPECT_EQ(toolkit::ResolveColor({.color = 0xFFFFFF}, window), 0xFFFFFFu);
}

} // namespace
