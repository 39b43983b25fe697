/*
 * Checks the window built from ZENTAVO003_RSC against tables of expected identifiers, texts,
 * bindings, sizes and pictures. The Definition fixture builds a fresh window over its own
 * CalculationValues for each test that uses it, so a value set in one test cannot leak into
 * another. IdTable is the reference for control numbers and kinds, and is walked both to check
 * every control and to pick out the lines. The tests of constants and pictures need no window and
 * call the lookup and picture functions directly.
 */
#include "ui/Zentavo003Controls.h"
#include "ui/Zentavo003Window.h"

#include "calc/Calculation.h"
#include "platform/toolkit/Pictures.h"
#include "platform/toolkit/Text1252.h"
#include "platform/toolkit/Window.h"
#include "tests/support/ExpectedWebsite.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResource>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <string_view>

namespace {

using toolkit::ControlKind;

class Definition : public ::testing::Test {
protected:
    // The order of these two members matters: members are constructed in declaration order, and
    // the window's bindings are made from values. Declared the other way round, Bindings would
    // receive an object that does not exist yet.
    CalculationValues values;
    toolkit::Window window{ZENTAVO003_RSC, zentavo003::Bindings(values)};

    QString TextOf(int id) { return window.Text(id); }
};

// One expected control: its name with the leading question mark that ControlByName takes, its
// number and its kind. The rows of IdTable run from 1 to 34 without a gap.
struct IdRow {
    const char* name;
    int id;
    ControlKind kind;
};

// clang-format off
constexpr std::array<IdRow, 34> IdTable = {{
    {"?Line1", 1, ControlKind::Line}, {"?Line2", 2, ControlKind::Line},
    {"?String1", 3, ControlKind::Text}, {"?CostPrice", 4, ControlKind::Entry},
    {"?ProfitLM", 5, ControlKind::Entry}, {"?String2", 6, ControlKind::Text},
    {"?SellingPrice", 7, ControlKind::Entry}, {"?Line4", 8, ControlKind::Line},
    {"?Line5", 9, ControlKind::Line}, {"?Line6", 10, ControlKind::Line},
    {"?Line7", 11, ControlKind::Line}, {"?Line1:2", 12, ControlKind::Line},
    {"?Line8", 13, ControlKind::Line}, {"?String3", 14, ControlKind::Text},
    {"?Prompt1", 15, ControlKind::Prompt}, {"?String4", 16, ControlKind::Text},
    {"?GP_Markup", 17, ControlKind::Entry}, {"?GP_Margin", 18, ControlKind::Entry},
    {"?String5", 19, ControlKind::Text}, {"?Line2:2", 20, ControlKind::Line},
    {"?Close", 21, ControlKind::Button}, {"?Button2", 22, ControlKind::Button},
    {"?Button3", 23, ControlKind::Button}, {"?Image1", 24, ControlKind::Image},
    {"?String6", 25, ControlKind::Text}, {"?CostPricePercent:Prompt", 26, ControlKind::Prompt},
    {"?CostPricePercent", 27, ControlKind::Entry}, {"?Box1", 28, ControlKind::Box},
    {"?Prompt3", 29, ControlKind::Prompt}, {"?Group1", 30, ControlKind::Group},
    {"?String7", 31, ControlKind::Text}, {"?Line2:3", 32, ControlKind::Line},
    {"?String8", 33, ControlKind::Text}, {"?Group2", 34, ControlKind::Group},
}};
// clang-format on

TEST_F(Definition, EveryControlHasTheIdentifierOfItsRow) {
    // With the last number equal to the row count, the loop below covers the whole window, and a
    // control added without a row fails here. It is an ASSERT so that a window of another length
    // stops the test before rows are looked up one by one.
    ASSERT_EQ(window.LastControl(), 34);
    for (const IdRow& row : IdTable) {
        SCOPED_TRACE(row.name);
        // The name must lead to the number, and the number to the kind, so two controls that swap
        // places are caught even when they are of the same kind.
        EXPECT_EQ(window.ControlByName(QString::fromLatin1(row.name)), row.id);
        EXPECT_EQ(window.Kind(row.id), row.kind);
    }
}

// The constants are derived from the table; these are the numbers other code relies on, and
// the names that take the ":" and group-member rules.
TEST(DefinitionConstants, AreTheNumbersOtherCodeUses) {
    struct Row {
        const char* name;
        int constant;
        int id;
    };
    // The numbers are written out again instead of being taken from IdTable, so a shift in the
    // table cannot pass unnoticed. A colon in a control name becomes an underscore in the
    // constant: ?Line1:2 is Line1_2, number 12.
    const Row rows[] = {
        {"Line1", Controls::Line1, 1},
        {"Close", Controls::Close, 21},
        {"Button2", Controls::Button2, 22},
        {"Button3", Controls::Button3, 23},
        {"String8", Controls::String8, 33},
        {"Line1_2", Controls::Line1_2, 12},
        {"CostPricePercent_Prompt", Controls::CostPricePercent_Prompt, 26},
        {"String7", Controls::String7, 31},
        {"Group2", Controls::Group2, 34},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.constant, row.id);
    }
}

// IdOf answers 0 for a name it does not know, which cannot be mistaken for a control because
// numbering starts at 1.
TEST(DefinitionConstants, LookUpFollowsTheNamingRuleAndFindsNothingElse) {
    struct Row {
        const char* name;
        std::string_view constant;
        int id;
    };
    // Line2_3 and ?Line2:3 must both give 32, while the underscore in GP_Markup belongs to the
    // name itself. The rows that expect 0 show that a match must be whole and exact in case: Line
    // is only the start of real names, and Line1_2_ runs one character past one.
    const Row rows[] = {
        {"plain", "CostPrice", 4},
        {"colon_as_underscore", "Line2_3", 32},
        {"object_name", "?Line2:3", 32},
        {"underscore_kept", "GP_Markup", 17},
        {"unknown", "Line3", 0},
        {"prefix_only", "Line", 0},
        {"longer", "Line1_2_", 0},
        {"case_matters", "close", 0},
        {"empty", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(zentavo003::IdOf(row.constant), row.id);
    }
}

TEST_F(Definition, TextsAreExactlyTheWindowsOwn) {
    // The leading spaces are part of the button's text and count in the comparison.
    EXPECT_EQ(TextOf(Controls::Close), QStringLiteral("   Close"));
    EXPECT_EQ(TextOf(Controls::Button2), QStringLiteral("   Clear"));
    EXPECT_EQ(TextOf(Controls::Button3), QStringLiteral("Calculate"));
    EXPECT_EQ(TextOf(Controls::String1), QStringLiteral("Cost Price "));
    // The euro and pound signs are not ASCII, so the literal is decoded as UTF-8 here.
    EXPECT_EQ(TextOf(Controls::String7), QString::fromUtf8("(€, $, £, etc.)"));
    EXPECT_EQ(TextOf(Controls::String6), QStringLiteral("Zentavo"));
    EXPECT_EQ(TextOf(Controls::Prompt1), QString());
    EXPECT_EQ(TextOf(Controls::String8), ExpectedWebsite());

    // The expected opening ends with the blank line that separates the instructions from the
    // disclaimer. InstructionsAndDisclaimerFitTheirBox splits the text at the same place.
    const QString help = TextOf(Controls::Prompt3);
    EXPECT_TRUE(help.startsWith(QStringLiteral(
        "Enter a value in any two variables that are linked together with an orange line and then "
        "press Calculate. The system will calculate Cost Price, Profit and Selling Price in your "
        "country's currency, exclusive of any Purchase or Sales Taxes.   The Cost Price or the "
        "Selling Price must always be one of the two variables selected.\n\n")))
        << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("own discretion and risk")));

    EXPECT_EQ(window.Control(Controls::GP_Markup)->toolTip(),
              QStringLiteral("The Mark Up% calculated as a % of the Cost Price.  If you enter a "
                             "value in this field, then you must insert a value in the Cost Price "
                             "field."));
    EXPECT_EQ(window.Control(Controls::Close)->toolTip(), QStringLiteral("Close this window"));
    EXPECT_EQ(window.Control(Controls::Button2)->statusTip(),
              QStringLiteral("Clear all the fields to compute another calculation"));
}

TEST_F(Definition, EntriesAnnounceTheirLabels) {
    const std::array<std::pair<int, const char*>, 6> names = {{
        {Controls::CostPrice, "Cost Price"},
        {Controls::ProfitLM, "Profit"},
        {Controls::SellingPrice, "Selling Price"},
        {Controls::GP_Markup, "Mark Up%"},
        {Controls::GP_Margin, "Margin %"},
        {Controls::CostPricePercent, "Cost Price %"},
    }};
    for (const auto& [id, name] : names) {
        EXPECT_EQ(window.Control(id)->accessibleName(), QString::fromLatin1(name));
    }
}

TEST_F(Definition, EntriesAreBoundInDeclarationOrder) {
    // All six amounts differ, so two bindings that changed places would show up as wrong texts.
    // They also form one consistent calculation: cost 150.00 plus profit 50.00 sells at 200.00,
    // which is a markup of 50/150 = 33.33%, a margin of 50/200 = 25% and a cost share of 150/200 =
    // 75%.
    ASSERT_TRUE(values.CostPrice.SetCents(15000));
    ASSERT_TRUE(values.ProfitLM.SetCents(5000));
    ASSERT_TRUE(values.SellingPrice.SetCents(20000));
    ASSERT_TRUE(values.GP_Markup.SetCents(3333));
    ASSERT_TRUE(values.GP_Margin.SetCents(2500));
    ASSERT_TRUE(values.CostPricePercent.SetCents(7500));
    // The values were set after the window was built, so this call has to bring them into the
    // entries before the texts are read.
    window.Display();
    EXPECT_EQ(TextOf(Controls::CostPrice), QStringLiteral("150.00"));
    EXPECT_EQ(TextOf(Controls::ProfitLM), QStringLiteral("50.00"));
    EXPECT_EQ(TextOf(Controls::SellingPrice), QStringLiteral("200.00"));
    EXPECT_EQ(TextOf(Controls::GP_Markup), QStringLiteral("33.33"));
    EXPECT_EQ(TextOf(Controls::GP_Margin), QStringLiteral("25.00"));
    EXPECT_EQ(TextOf(Controls::CostPricePercent), QStringLiteral("75.00"));
    // The static_cast is not checked at run time; it relies on the window making its entries as
    // QLineEdit.
    EXPECT_EQ(static_cast<QLineEdit*>(window.Control(Controls::CostPrice))->alignment(),
              Qt::AlignCenter);
}

TEST_F(Definition, WindowCarriesTitleIconAndFixedDialogUnitSize) {
    QWidget* top = window.Handle();
    EXPECT_EQ(top->windowTitle(), QStringLiteral("Zentavo"));
    EXPECT_FALSE(top->windowIcon().isNull()) << "the pepper resource is missing";
    // The expected size goes through the window's own units, so the test fixes 447 by 252 dialog
    // units and not a number of pixels, which depends on the font.
    EXPECT_EQ(top->size(), QSize(window.Units().ToPixelsX(447), window.Units().ToPixelsY(252)));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(top->minimumSize(), top->maximumSize());
    for (int id : {Controls::Close, Controls::Button2, Controls::Button3}) {
        EXPECT_FALSE(static_cast<QPushButton*>(window.Control(id))->icon().isNull()) << id;
    }
}

TEST_F(Definition, NoButtonIsTheDefaultButton) {
    for (int id : {Controls::Close, Controls::Button2, Controls::Button3}) {
        SCOPED_TRACE(id);
        const auto* button = static_cast<QPushButton*>(window.Control(id));
        // Both properties are checked because in a QDialog an autoDefault button becomes the
        // default one when it gets the focus, even if isDefault was false before. Enter would then
        // press it.
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

TEST_F(Definition, InstructionsAndDisclaimerFitTheirBox) {
    const auto* help = static_cast<QLabel*>(window.Control(Controls::Prompt3));
    // Without word wrap each paragraph would be measured as one long line, and the height found
    // below would prove nothing about the fit.
    ASSERT_TRUE(help->wordWrap());
    const int needed = help->heightForWidth(help->width());
    EXPECT_LE(needed, help->height())
        << "the last lines of the disclaimer would be cut off: " << needed << " pixels needed, "
        << help->height() << " there";

    const QStringList paragraphs = help->text().split(QStringLiteral("\n\n"));
    // This must stop the test on failure, since paragraphs[1] is read next. It also means the text
    // may hold only one blank line.
    ASSERT_EQ(paragraphs.size(), 2);
    // The disclaimer says plainly what it covers and who is not liable.
    EXPECT_TRUE(paragraphs[1].startsWith(window.Handle()->windowTitle() + QLatin1Char(' ')))
        << paragraphs[1].toStdString();
    EXPECT_TRUE(paragraphs[1].contains(QStringLiteral("Its maker and the maker's officers")));
}

TEST_F(Definition, OnlyLineSevenIsDiagonal) {
    for (const IdRow& row : IdTable) {
        if (row.kind != ControlKind::Line) {
            continue;
        }
        SCOPED_TRACE(row.name);
        const QRect box = window.Position(row.id);
        // A level line one pixel high gets a box of 1 + 4 = 5 pixels, which is not more than pad +
        // 1, so it does not count as wide. Only a line that extends in both directions passes both
        // comparisons.
        const int pad = 2 * 2; // the pen widens the box on both sides
        const bool wide = box.width() > pad + 1 && box.height() > pad + 1;
        // Comparing the two conditions checks both sides: Line7 must be diagonal and every other
        // line must not be.
        EXPECT_EQ(wide, row.id == Controls::Line7);
    }
}

TEST_F(Definition, CaptionLetsTheBannerShowThrough) {
    EXPECT_FALSE(window.Control(Controls::String6)->autoFillBackground());
    EXPECT_TRUE(window.Control(Controls::String1)->autoFillBackground());
    const auto children = window.Handle()->children();
    // Qt paints later siblings over earlier ones, so the image has to come before the caption
    // among the children or it would cover the text.
    EXPECT_LT(children.indexOf(window.Control(Controls::Image1)),
              children.indexOf(window.Control(Controls::String6)));
}

// The pictures reach the window without a decoder, so the build's pixels must be exactly
// what Qt's reader makes of the committed picture; and each picture that is drawn for a
// screen of twice the density is the same picture at twice the size, not a stray one.
TEST(DefinitionPictures, ShowTheCommittedPicturesAndTheirSharpDrawings) {
    const struct {
        const char* name;
        bool sharp;
    } rows[] = {
        {"Banner2.jpg", true},    {"BRuleNo.ico", true},      {"clear.ico", true},
        {"claculator.ico", true}, {"greenpepper.ico", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QImageReader reader(toolkit::ResourcePath(row.name));
        // Premultiplied: a pixel that shows nothing is the same whatever colour it keeps.
        const QImage committed = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A failed read gives a null image, and converting that gives another null image. Stopping
        // here reports the reader's own error instead of a misleading pixel difference.
        ASSERT_FALSE(committed.isNull()) << reader.errorString().toStdString();
        const QImage shown =
            toolkit::LoadPicture(row.name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(shown == committed) << "the pixels differ from the committed picture";

        const QImage sharp = toolkit::LoadSharpPicture(row.name, 2);
        // The check runs both ways: greenpepper.ico must yield a null image at scale 2, and the
        // other four must not.
        EXPECT_EQ(sharp.isNull(), !row.sharp);
        if (row.sharp) {
            EXPECT_EQ(sharp.size(), committed.size() * 2);
            // Scaled back down it is close to the picture: the same drawing, finer.
            const QImage down =
                sharp.convertToFormat(QImage::Format_ARGB32)
                    .scaled(committed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            long far = 0;
            for (int y = 0; y < committed.height(); ++y) {
                for (int x = 0; x < committed.width(); ++x) {
                    const QRgb a = down.pixel(x, y);
                    const QRgb b = committed.pixel(x, y);
                    // A pixel counts as far off when its four channel differences add up to more
                    // than 160. Differences of 40 in each channel make exactly 160 and are
                    // accepted; one step more in any of them counts.
                    far += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                       std::abs(qBlue(a) - qBlue(b)) +
                                       std::abs(qAlpha(a) - qAlpha(b)) >
                                   160
                               ? 1
                               : 0;
                }
            }
            // Fewer than a tenth of the pixels may be far off, which leaves room for the smoothing
            // along edges. A 32 by 32 picture has 1024 pixels, so the limit is 102 and at most 101
            // may differ.
            EXPECT_LT(far, committed.width() * committed.height() / 10) << "pixels far off";
        }
    }
}

// What the window loads as it starts is stored as it is and read in place, since unpacking it
// would load the decompressor on every start: each picture and its pixels at their own size,
// and an icon's sharper pixels, which the icon is made with. Only what a dense screen alone
// asks for may be packed.
TEST(DefinitionPictures, WhatTheWindowLoadsAtStartIsStoredUnpacked) {
    const struct {
        const char* name;
        bool icon;
    } rows[] = {
        {"Banner2.jpg", false},   {"BRuleNo.ico", true},     {"clear.ico", true},
        {"claculator.ico", true}, {"greenpepper.ico", true},
    };
    // A path without a resource counts as unpacked, as there is nothing to decompress. This
    // matters for greenpepper.ico, which is asked for at scale 2 below although it has no sharp
    // picture.
    const auto unpacked = [](const QString& path) {
        const QResource resource(path);
        return !resource.isValid() || resource.compressionAlgorithm() == QResource::NoCompression;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(unpacked(toolkit::ResourcePath(row.name)));
        EXPECT_TRUE(unpacked(toolkit::PixelsResourcePath(row.name, 1)));
        // Banner2.jpg is not an icon, so its pixels at scale 2 are left out of the check and may
        // be packed.
        if (row.icon) {
            EXPECT_TRUE(unpacked(toolkit::PixelsResourcePath(row.name, 2)));
        }
    }
}

} // namespace
