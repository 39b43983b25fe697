#include "platform/toolkit/DialogUnits.h"
#include "platform/toolkit/Fonts.h"
#include "platform/toolkit/Text1252.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QRect>

namespace {

TEST(Text1252, DecodesEuroAndPoundAndJoinsLineBreaks) {
    EXPECT_EQ(toolkit::FromWindows1252("(\x80, $, \xA3, etc.)"),
              QString::fromUtf8("(€, $, £, etc.)"));
    EXPECT_EQ(toolkit::FromWindows1252("one\r\n\r\ntwo"), QStringLiteral("one\n\ntwo"));
    EXPECT_EQ(toolkit::FromWindows1252("\x93quoted\x94"), QString::fromUtf8("“quoted”"));
}

TEST(Text1252, PictureFileNamesBecomeResourceNames) {
    EXPECT_EQ(toolkit::ResourcePath("Banner2.jpg"), QStringLiteral(":/BANNER2_JPG"));
    EXPECT_EQ(toolkit::ResourcePath("claculator.ico"), QStringLiteral(":/CLACULATOR_ICO"));
}

TEST(DialogUnits, QuarterCharacterAcrossEighthDownRounded) {
    const toolkit::DialogUnits units(6, 13);
    EXPECT_EQ(units.ToPixelsX(4), 6);
    EXPECT_EQ(units.ToPixelsX(447), 671); // 670.5 rounds up
    EXPECT_EQ(units.ToPixelsY(8), 13);
    EXPECT_EQ(units.ToPixelsY(37), 60); // 60.125
    EXPECT_EQ(units.ToPixels(2, 4, 4, 8), QRect(3, 7, 6, 13));
}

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
    EXPECT_EQ(toolkit::ResolveColor({.color = 0xFFFFFF}, window), 0xFFFFFFu);
}

} // namespace
