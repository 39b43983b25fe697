/*
 * Drives the calculator window as a user would, by keys and clicks, and compares what its six
 * fields show, what a screen reader is told and what is beeped. A test hands RunMainWith a lambda
 * that receives the open window, works through its steps and closes the window as its last step;
 * the response of the run comes back afterwards. Fields fixes the order in which Shown, Spoken and
 * Colours return their arrays, so an expected row and a numeric index refer to the same field
 * throughout. Recorders and locales are created before the run they apply to.
 */
#include "tests/support/AlertCapture.h"
#include "tests/support/LocaleForTheTest.h"
#include "tests/support/TraceRecorder.h"
#include "tests/ui/MainRunner.h"
#include "tests/ui/WindowInput.h"

#include "frame/Zentavo.h"
#include "platform/classes/ErrorClass.h"
#include "ui/Zentavo003Window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The six fields in the order of the values they show.
constexpr std::array<const char*, 6> Fields = {"?CostPrice", "?SellingPrice", "?ProfitLM",
                                               "?GP_Markup", "?GP_Margin",    "?CostPricePercent"};

// The lookup uses the name the control carries as its object name, question mark included. Shown,
// Spoken and Colours use the pointer at once without a null check, so a name listed in Fields must
// exist in the window.
QLineEdit* Field(QWidget& window, const char* name) {
    return Find<QLineEdit>(window, name);
}

// Reads the display text, not the stored value, so decimals and marks are compared as the user
// sees them. The index follows Fields: [2] is Profit and [5] is Cost Price %.
std::array<std::string, 6> Shown(QWidget& window) {
    std::array<std::string, 6> texts;
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        texts[i] = Field(window, Fields[i])->text().toStdString();
    }
    return texts;
}

// What a screen reader reads as each field's value.
std::array<std::string, 6> Spoken(QWidget& window) {
    std::array<std::string, 6> values;
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        // Qt keeps the ownership of this interface, so it must not be deleted here. It belongs to
        // the field's widget and must not be used after the window is gone.
        QAccessibleInterface* field =
            QAccessible::queryAccessibleInterface(Field(window, Fields[i]));
        values[i] = field->text(QAccessible::Value).toStdString();
    }
    return values;
}

using Six = std::array<std::string, 6>;
// An empty field shows 0.00 rather than a blank. The point is the decimal sign of the C locale, so
// this comparison fits tests that run under that locale.
const Six Empty = {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};

TEST(CalculatorWindow, WorkedExampleByTypingAndClickingThenCloseGivesOne) {
    // Created before the run so that a beep during start-up is recorded as well.
    AlertCapture alerts;
    const auto response = RunMainWith([&](QWidget& window) {
        EXPECT_EQ(Shown(window), Empty);
        TypeInto(window, "?CostPrice", QStringLiteral("150"));
        TypeInto(window, "?SellingPrice", QStringLiteral("200"));
        Click(window, "?Button3"); // straight from the field, no Tab
        // Worked from the two typed values: profit 200 - 150 = 50, mark up 50 / 150 = 33.33 %,
        // margin 50 / 200 = 25 % and cost price 150 / 200 = 75 %.
        EXPECT_EQ(Shown(window), (Six{"150.00", "200.00", "50.00", "33.33", "25.00", "75.00"}));
        EXPECT_TRUE(alerts.Beeps().empty());
        EXPECT_TRUE(window.isVisible()) << "Calculate keeps the window open";
        Click(window, "?Close");
    });
    // The Close button gives 1; the close box gives 2, which CloseBoxGivesTwo checks.
    EXPECT_EQ(response, 1);
}

// The ways a user meets the window before typing the worked example, none of which selects
// anything for the user: typing at once at start-up, into the field that has the focus;
// clicking once or twice into it; coming back to the window from another one.
TEST(CalculatorWindow, TypingWithoutSelectingGivesTheNumbersTyped) {
    // Only the steps before typing differ between the ways; the keys, the click on Calculate and
    // the expected figures are shared by the loop below.
    struct Way {
        const char* name;
        std::function<void(QWidget&)> before;
    };
    const Way ways[] = {
        {"at_start_up", [](QWidget&) {}},
        {"click_into_the_focused_field",
         [](QWidget& window) { QTest::mouseClick(Field(window, "?CostPrice"), Qt::LeftButton); }},
        {"click_twice",
         [](QWidget& window) {
             // Two single clicks, not a double click: a double click could select text in the
             // field, and that is what these ways must do without.
             QTest::mouseClick(Field(window, "?CostPrice"), Qt::LeftButton);
             QTest::mouseClick(Field(window, "?CostPrice"), Qt::LeftButton);
         }},
        {"another_window_and_back",
         [](QWidget& window) {
             {
                 // The other window lives in its own block, so it is destroyed before the
                 // calculator is activated again and cannot keep the activation.
                 QWidget other;
                 other.show();
                 QApplication::setActiveWindow(&other);
                 QCoreApplication::processEvents();
             }
             QCoreApplication::processEvents();
             window.activateWindow();
             QApplication::setActiveWindow(&window);
             // The focus check in the loop needs this: QApplication reports a focus widget only
             // while one of its windows is active.
             EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
             QCoreApplication::processEvents();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        AlertCapture alerts;
        RunMainWith([&](QWidget& window) {
            way.before(window);
            // Everything after this goes to whichever widget has the focus, so a wrong start would
            // send the digits to another control and make the later failures misleading.
            ASSERT_EQ(QApplication::focusWidget(), Field(window, "?CostPrice"));
            // The field shows 0.00 at this point and nothing has been selected. If the digits were
            // inserted into that text instead of replacing it, the cost price would not read
            // 150.00 after Calculate.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("150"));
            // Profit, then Selling Price.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("200"));
            // Enter accepts the field; no button is pressed by it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Index 2 is Profit. Had Enter pressed Calculate, it would already show 50.00; 0.00
            // proves that the key did no more than accept the field.
            EXPECT_EQ(Shown(window)[2], "0.00");
            Click(window, "?Button3");
            EXPECT_EQ(Shown(window), (Six{"150.00", "200.00", "50.00", "33.33", "25.00", "75.00"}));
            EXPECT_TRUE(alerts.Beeps().empty());
            Click(window, "?Close");
        });
    }
}

// Reaches the buttons by keyboard alone and presses one with the keypad's Enter and the other with
// Return, since the two arrive as different key codes.
TEST(CalculatorWindow, EnterOnAFocusedButtonPressesIt) {
    AlertCapture alerts;
    RunMainWith([&](QWidget& window) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("80"));
        // From Cost Price, three Tabs pass Profit and Selling Price and stop at Mark Up %. A
        // change in the tab order breaks this count and the one below.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
        // Margin %, Close, Clear, Calculate.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), Find<QWidget>(window, "?Button3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        // 80 marked up by 25 % sells at 100. The profit is 20, which is 20 % of the selling price,
        // and the cost is 80 % of it.
        EXPECT_EQ(Shown(window), (Six{"80.00", "100.00", "20.00", "25.00", "20.00", "80.00"}));
        // Shift+Tab to Clear, then Return.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(Shown(window), Empty);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(alerts.Beeps().empty());
        Click(window, "?Close");
    });
}

// A result too large for its field, and what is computed from it, shows as marks across
// the field and is read as too large; passing through such a field changes nothing.
TEST(CalculatorWindow, ResultsTooLargeForTheirFieldsShowAsMarks) {
    // A single mark in an expected row stands for a field full of them, whatever their number. It
    // is compared by the special branch in the loop and not as literal text.
    const std::string Marks = "#";
    const std::string TooLarge = "too large for this field";
    struct Row {
        const char* name;
        const char* first;
        const char* firstText;
        const char* second;
        const char* secondText;
        Six shown; // "#" for a field full of marks
    };
    // In the first row the selling price is 1000 / (1 - 0.9999) = 10000000, the profit 9999000 and
    // the mark up 999900 %. In the second the selling price is 9999999.99 + 1000 = 10000999.99.
    // Margin and cost price % would be small enough to show, but they are worked out from that
    // selling price and so show marks too.
    const Row rows[] = {
        {"profit_beyond_five_digits",
         "?CostPrice",
         "1000",
         "?GP_Margin",
         "99.99",
         {"1000.00", Marks, Marks, Marks, "99.99", "0.01"}},
        {"selling_price_beyond_five_digits",
         "?CostPrice",
         "9999999.99",
         "?ProfitLM",
         "1000",
         {"9999999.99", Marks, "1000.00", "0.01", Marks, Marks}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AlertCapture alerts;
        RunMainWith([&](QWidget& window) {
            TypeInto(window, row.first, QString::fromLatin1(row.firstText));
            TypeInto(window, row.second, QString::fromLatin1(row.secondText));
            Click(window, "?Button3");
            const Six shown = Shown(window);
            const Six spoken = Spoken(window);
            for (std::size_t i = 0; i < Fields.size(); ++i) {
                SCOPED_TRACE(Fields[i]);
                if (row.shown[i] == Marks) {
                    // The number of marks is not fixed, only its lower bound of nine. The next
                    // check builds a string of the same length, so one character other than a mark
                    // fails it.
                    EXPECT_GE(shown[i].size(), 9u);
                    EXPECT_EQ(shown[i], std::string(shown[i].size(), '#'));
                    EXPECT_EQ(spoken[i], TooLarge);
                } else {
                    EXPECT_EQ(shown[i], row.shown[i]);
                    EXPECT_EQ(spoken[i], row.shown[i]);
                }
            }
            // Through every field and back without typing: nothing to accept, no beep.
            for (int i = 0; i < 8; ++i) {
                // Eight Tabs are one full round: five fields that can be edited and three buttons.
                // The read-only Cost Price % is not a stop. Starting from Calculate, the focus
                // ends there again.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            // Compared with the texts read before the round, not with the row, so that a change in
            // the number of marks is noticed too.
            EXPECT_EQ(Shown(window), shown);
            Click(window, "?Button2");
            EXPECT_EQ(Shown(window), Empty);
            EXPECT_TRUE(alerts.Beeps().empty());
            Click(window, "?Close");
        });
    }
}

TEST(CalculatorWindow, CloseBoxGivesTwo) {
    // Closes the widget itself, as the window's close box does, without going through the Close
    // button.
    const auto response = RunMainWith([](QWidget& window) { window.close(); });
    EXPECT_EQ(response, 2);
}

TEST(CalculatorWindow, ClosingEitherWayEndsMainAndTheWholeShutdownFollows) {
    // The response belongs to the way of closing, while the shutdown list is shared: both ways
    // must end in the same steps.
    struct Way {
        const char* name;
        std::function<void(QWidget&)> close;
        std::uint8_t response;
    };
    const Way ways[] = {
        {"CloseButton", [](QWidget& window) { Click(window, "?Close"); }, 1},
        {"CloseBox", [](QWidget& window) { window.close(); }, 2},
    };
    // The frame's steps once the window procedure has returned, the settings write among them.
    const std::vector<std::string> shutdown = {"INIClass.Update",
                                               "INIClass.Kill",
                                               "FuzzyClass.Kill",
                                               "ThreadDetach Zentavo",
                                               "Dictionary.Destruct",
                                               "DctKill",
                                               "Zentavo_BC0:DctKill",
                                               "ErrorStatusClass.Destruct",
                                               "ProcessDetach Zentavo",
                                               "INIClass.Destruct",
                                               "ErrorClass.Destruct",
                                               "ErrorClass.Kill",
                                               "ProcessExit"};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Made anew for each way and before the run starts, so that the steps of both runs are
        // checked separately.
        TraceRecorder trace;
        EXPECT_EQ(RunMainWith(way.close), way.response);
        const std::vector<std::string> all = trace.Starting("");
        // Keeps the iterator arithmetic below valid: with fewer than the 13 expected lines, the
        // start of the tail would lie before the beginning of the trace.
        ASSERT_GE(all.size(), shutdown.size());
        // Compares the last 13 lines as one block, so a missing step, a swapped pair or an
        // additional line after ProcessExit fails. What was traced before them is left open.
        EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<std::ptrdiff_t>(shutdown.size()),
                                           all.end()),
                  shutdown);
    }
}

TEST(CalculatorWindow, CalculateTwiceRejectsWithOneBeepAndEmptiesEveryField) {
    AlertCapture alerts;
    RunMainWith([&](QWidget& window) {
        TypeInto(window, "?CostPrice", QStringLiteral("80"));
        TypeInto(window, "?GP_Markup", QStringLiteral("25"));
        Click(window, "?Button3");
        EXPECT_EQ(Shown(window), (Six{"80.00", "100.00", "20.00", "25.00", "20.00", "80.00"}));
        // The first press filled all six fields, so the second finds more than two values and
        // refuses them.
        Click(window, "?Button3");
        // Comparing the whole list checks the count and both numbers at once: a second beep, or
        // one with other values, fails.
        EXPECT_EQ(alerts.Beeps(), (std::vector<std::pair<int, int>>{{150, 16}}));
        // The refusal also empties the fields, so two new values can be typed without pressing
        // Clear first. The announcement test below relies on this between its steps.
        EXPECT_EQ(Shown(window), Empty);
        EXPECT_TRUE(window.isVisible()) << "a rejected calculation keeps the window open";
        Click(window, "?Close");
    });
}

// What a screen reader is told without the focus moving: after Calculate the results with
// the figures as the fields show them in the program's locale, after a refusal why.
TEST(CalculatorWindow, ResultsAndRefusalsAreAnnouncedAsTheFieldsShowThem) {
    struct Row {
        const char* locale;
        const char* results;
        const char* refused;
    };
    // The results are read out with Profit before Selling Price, which is the tab order and not
    // the order of Fields. The refusal is the same text in the three rows because it quotes what
    // was typed and holds no figure to format.
    const Row rows[] = {
        {"C",
         "Cost Price 150.00, Profit 50.00, Selling Price 200.00, Mark Up% 33.33, "
         "Margin % 25.00, Cost Price % 75.00",
         "Profit: abc is not a number this field can hold; now at Selling Price"},
        {"de_DE",
         "Cost Price 150,00, Profit 50,00, Selling Price 200,00, Mark Up% 33,33, "
         "Margin % 25,00, Cost Price % 75,00",
         "Profit: abc is not a number this field can hold; now at Selling Price"},
        {"ar_EG",
         "Cost Price ١٥٠٫٠٠, Profit ٥٠٫٠٠, Selling Price ٢٠٠٫٠٠, Mark Up% ٣٣٫٣٣, "
         "Margin % ٢٥٫٠٠, Cost Price % ٧٥٫٠٠",
         "Profit: abc is not a number this field can hold; now at Selling Price"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        // Must come before the run so that the window is created under this locale. It is
        // destroyed at the end of each pass, which restores the previous default before the next
        // row.
        const LocaleForTheTest locale(row.locale);
        AlertCapture alerts;
        RunMainWith([&](QWidget& window) {
            QAccessibleInterface* announced =
                QAccessible::queryAccessibleInterface(Find<QWidget>(window, "?Announcer"));
            ASSERT_NE(announced, nullptr);
            // Reads the name anew on each call, so one interface serves for all the announcements
            // in turn.
            auto told = [announced] { return announced->text(QAccessible::Name).toStdString(); };
            TypeInto(window, "?CostPrice", QStringLiteral("150"));
            TypeInto(window, "?SellingPrice", QStringLiteral("200"));
            Click(window, "?Button3");
            EXPECT_EQ(told(), row.results);
            // A second press without Clear meets six filled fields, which leads to the refusal for
            // more than two values.
            Click(window, "?Button3");
            EXPECT_EQ(told(),
                      "Nothing calculated: more than two values were given; press Clear, then "
                      "enter two values that an orange line joins");
            // The refusal has emptied the fields, so these are again exactly two values. Selling
            // Price and Mark Up % are not a pair the window calculates from, which gives the other
            // message.
            TypeInto(window, "?SellingPrice", QStringLiteral("200"));
            TypeInto(window, "?GP_Markup", QStringLiteral("25"));
            Click(window, "?Button3");
            EXPECT_EQ(told(), "Nothing calculated: enter two values that an orange line joins");
            TypeInto(window, "?ProfitLM", QStringLiteral("abc"));
            // The letters are accepted as keystrokes; it is leaving the field that has them
            // judged. Tab also moves the focus on, which is why the message names Selling Price.
            QTest::keyClick(Field(window, "?ProfitLM"), Qt::Key_Tab);
            EXPECT_EQ(told(), row.refused);
            // One for the repeated Calculate, one for the pair that is not joined and one for the
            // refused letters.
            EXPECT_EQ(alerts.Beeps().size(), 3u);
            QCoreApplication::processEvents();
            Click(window, "?Close");
        });
    }
}

// A number that reads two ways is refused with both readings, each written as the user
// would type it to mean it; whatever follows in what is said is another matter.
TEST(CalculatorWindow, ARefusedNumberThatReadsTwoWaysIsAnnouncedWithBothReadings) {
    struct Row {
        const char* locale;
        const char* typed;
        const char* told;
    };
    // A separator followed by exactly three digits can group thousands or mark decimals: 1.500 is
    // 1500 or 1.5. The readings keep what surrounded the number, such as the currency sign, and
    // use the digits that were typed.
    const Row rows[] = {
        {"C", "1.500", "Selling Price: 1.500 reads two ways: type 1500 or 1.5"},
        {"de_DE", "1,500 \u20AC",
         "Selling Price: 1,500 \u20AC reads two ways: type 1500 \u20AC or 1,5 \u20AC"},
        {"ar_EG", "\u0661.\u0665\u0660\u0660",
         "Selling Price: \u0661.\u0665\u0660\u0660 reads two ways: type "
         "\u0661\u0665\u0660\u0660 or \u0661.\u0665"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        const LocaleForTheTest locale(row.locale);
        AlertCapture alerts;
        RunMainWith([&](QWidget& window) {
            QAccessibleInterface* announced =
                QAccessible::queryAccessibleInterface(Find<QWidget>(window, "?Announcer"));
            ASSERT_NE(announced, nullptr);
            // The rows hold characters beyond Latin-1, so the text is decoded as UTF-8; fromLatin1
            // would turn each such character into several wrong ones.
            TypeInto(window, "?SellingPrice", QString::fromUtf8(row.typed));
            QTest::keyClick(Field(window, "?SellingPrice"), Qt::Key_Tab);
            const std::string told = announced->text(QAccessible::Name).toStdString();
            EXPECT_TRUE(told.starts_with(row.told)) << told;
            EXPECT_EQ(alerts.Beeps().size(), 1u);
            QCoreApplication::processEvents();
            Click(window, "?Close");
        });
    }
}

// Each field's field and text colours, as 0xRRGGBB.
std::array<std::pair<std::uint32_t, std::uint32_t>, 6> Colours(QWidget& window) {
    std::array<std::pair<std::uint32_t, std::uint32_t>, 6> colours;
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const QPalette palette = Field(window, Fields[i])->palette();
        // rgb() carries the alpha in its top byte, so an opaque colour reads 0xFFRRGGBB. The mask
        // removes it; otherwise no pair would equal the plain 0xRRGGBB constants.
        colours[i] = {palette.color(QPalette::Base).rgb() & 0xFFFFFF,
                      palette.color(QPalette::Text).rgb() & 0xFFFFFF};
    }
    return colours;
}

// A refusal is seen as well as heard: all six fields flash in the warning colours after a
// refused Calculate, also once the fields are redisplayed, and then show their own colours
// again. A field that refused what was typed stays in them, with the focus gone where Tab
// sent it, until the user edits it or Clear empties it.
TEST(CalculatorWindow, ARefusalFlashesTheRefusedFieldsInTheWarningColours) {
    // The first value is the background and the second the text, the order in which Colours fills
    // its pairs.
    const std::pair<std::uint32_t, std::uint32_t> Warning = {zentavo003::rows::WarningRed,
                                                             zentavo003::rows::White};
    // The steps run as before, refuse, end. The field colours are saved after before, and end must
    // bring them back, so both have to leave the focus on the same control: a focused field may be
    // coloured differently. The flashed flags follow the order of Fields.
    struct Row {
        const char* name;
        std::function<void(QWidget&)> before;
        std::function<void(QWidget&)> refuse;
        std::array<bool, 6> flashed;
        const char* focusAfter;
        // What gives every field its own colours back, besides the end of the flash.
        std::function<void(QWidget&)> end;
    };
    const Row rows[] = {
        {"refused_entry",
         [](QWidget& window) { QTest::mouseClick(Field(window, "?CostPrice"), Qt::LeftButton); },
         [](QWidget& window) {
             QTest::keyClicks(Field(window, "?CostPrice"), QStringLiteral("abc"));
             QTest::keyClick(Field(window, "?CostPrice"), Qt::Key_Tab);
         },
         {true, false, false, false, false, false},
         "?ProfitLM",
         [](QWidget& window) {
             QTest::qWait(700); // past the flash: still marked
             EXPECT_EQ(Colours(window)[0],
                       std::make_pair(zentavo003::rows::WarningRed, zentavo003::rows::White));
             // Returns the focus to where it was when the colours were saved, and shows at the
             // same time that focus alone does not lift the mark.
             QTest::mouseClick(Field(window, "?CostPrice"), Qt::LeftButton);
             EXPECT_EQ(Colours(window)[0],
                       std::make_pair(zentavo003::rows::WarningRed, zentavo003::rows::White))
                 << "still marked with the focus back";
             QTest::keyClicks(Field(window, "?CostPrice"), QStringLiteral("5"));
         }},
        {"refused_calculate",
         [](QWidget& window) {
             // This first calculation has to succeed without a beep, since the loop allows exactly
             // one for the whole of before and refuse. It fills all six fields, which is what
             // makes the next press a refusal.
             TypeInto(window, "?CostPrice", QStringLiteral("80"));
             TypeInto(window, "?GP_Markup", QStringLiteral("25"));
             Click(window, "?Button3");
         },
         [](QWidget& window) { Click(window, "?Button3"); },
         {true, true, true, true, true, true},
         "?Button3",
         [](QWidget&) {}},
        // Emptied by the program, a field holds nothing of what it kept, though it showed
        // 0.00 before as after.
        {"refused_entry_then_clear",
         [](QWidget& window) { Click(window, "?Button2"); },
         [](QWidget& window) {
             TypeInto(window, "?SellingPrice", QStringLiteral("1.500"));
             QTest::keyClick(Field(window, "?SellingPrice"), Qt::Key_Tab);
         },
         {false, true, false, false, false, false},
         "?GP_Markup",
         [](QWidget& window) { Click(window, "?Button2"); }},
        {"refused_entry_then_a_refused_calculate",
         [](QWidget& window) { Click(window, "?Button2"); },
         [](QWidget& window) {
             TypeInto(window, "?SellingPrice", QStringLiteral("abc"));
             QTest::keyClick(Field(window, "?SellingPrice"), Qt::Key_Tab);
         },
         {false, true, false, false, false, false},
         "?GP_Markup",
         [](QWidget& window) {
             // Calculate answers the refusal: nothing calculated, back to the refused text.
             TypeInto(window, "?GP_Markup", QStringLiteral("25"));
             Click(window, "?Button3");
             // The focus was on the Calculate button when it was pressed, so finding it in Selling
             // Price shows that the refusal moved it back.
             EXPECT_EQ(QApplication::focusWidget(), Field(window, "?SellingPrice"));
             // The refused text is selected so that the next keystroke replaces it.
             EXPECT_EQ(Field(window, "?SellingPrice")->selectedText(), QStringLiteral("abc"));
             EXPECT_EQ(Field(window, "?CostPricePercent")->text(), QStringLiteral("0.00"));
             // A field that refused an entry keeps its mark beyond the flash, so Clear is needed
             // here before the wait for the original colours can succeed.
             Click(window, "?Button2");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AlertCapture alerts;
        RunMainWith([&](QWidget& window) {
            row.before(window);
            // Taken after before and not at the opening, so that the colours include the effect of
            // where the focus is now.
            const auto own = Colours(window);
            row.refuse(window);
            EXPECT_EQ(alerts.Beeps().size(), 1u);
            // The first pass looks before any event is processed, the second after the
            // processEvents call that ends the first. A redisplay that wiped the warning colours
            // would show up in the second.
            for (const bool settled : {false, true}) {
                SCOPED_TRACE(settled ? "after the events that follow" : "at once");
                const auto shown = Colours(window);
                for (std::size_t i = 0; i < Fields.size(); ++i) {
                    SCOPED_TRACE(Fields[i]);
                    if (row.flashed[i]) {
                        EXPECT_EQ(shown[i], Warning);
                    } else if (settled && !Field(window, Fields[i])->hasFocus()) {
                        EXPECT_EQ(shown[i], own[i]);
                    }
                }
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), row.focusAfter);
            row.end(window);
            // Polls for up to five seconds instead of sleeping for a fixed time, and needs all six
            // fields to match at the same moment. For the refused Calculate, whose end does
            // nothing, this waits for the flash to run out.
            EXPECT_TRUE(QTest::qWaitFor([&] { return Colours(window) == own; }, 5000))
                << "the flash ends";
            Click(window, "?Close");
        });
    }
}

TEST(CalculatorWindow, ClearEmptiesEveryFieldWithoutABeep) {
    AlertCapture alerts;
    RunMainWith([&](QWidget& window) {
        TypeInto(window, "?CostPrice", QStringLiteral("100"));
        TypeInto(window, "?SellingPrice", QStringLiteral("80"));
        Click(window, "?Button3");
        // Selling below cost is a valid calculation: profit 80 - 100 = -20, mark up -20 / 100 =
        // -20 %, margin -20 / 80 = -25 % and cost price 100 / 80 = 125 %.
        EXPECT_EQ(Shown(window), (Six{"100.00", "80.00", "-20.00", "-20.00", "-25.00", "125.00"}));
        EXPECT_EQ(Spoken(window), Shown(window));
        Click(window, "?Button2");
        EXPECT_EQ(Shown(window), Empty);
        EXPECT_EQ(Spoken(window), Empty);
        EXPECT_TRUE(alerts.Beeps().empty());
        EXPECT_TRUE(window.isVisible()) << "Clear keeps the window open";
        // The cleared values are what the next calculation starts from.
        TypeInto(window, "?SellingPrice", QStringLiteral("200"));
        TypeInto(window, "?GP_Margin", QStringLiteral("25"));
        Click(window, "?Button3");
        // A margin of 25 % on 200 is a profit of 50, which leaves a cost of 150. A value left over
        // from before Clear would have made more than two and been refused.
        EXPECT_EQ(Shown(window), (Six{"150.00", "200.00", "50.00", "33.33", "25.00", "75.00"}));
        Click(window, "?Close");
    });
}

// Both runs happen in one process, so values that outlived the first window would appear in the
// second.
TEST(CalculatorWindow, StartedAgainEveryFieldIsZeroOnceMore) {
    RunMainWith([](QWidget& window) {
        TypeInto(window, "?CostPrice", QStringLiteral("150"));
        TypeInto(window, "?SellingPrice", QStringLiteral("200"));
        Click(window, "?Button3");
        // Makes sure that there is something to carry over; without it the second run could pass
        // although nothing had been calculated.
        EXPECT_NE(Shown(window), Empty);
        Click(window, "?Close");
    });
    RunMainWith([](QWidget& window) {
        EXPECT_EQ(Shown(window), Empty);
        Click(window, "?Close");
    });
}

// A refused entry binds until it is answered: Calculate, pressed straight from the field,
// works nothing out from the value the field kept, says why and goes back to the refused text.
TEST(CalculatorWindow, CalculateAfterARefusalCalculatesNothingAndGoesBackToIt) {
    AlertCapture alerts;
    RunMainWith([&](QWidget& window) {
        TypeInto(window, "?CostPrice", QStringLiteral("150"));
        // Has the 150 accepted first, so that the field holds a valid value behind the refused
        // text typed next. Calculating from that value is the mistake this test would catch.
        QTest::keyClick(Field(window, "?CostPrice"), Qt::Key_Tab);
        TypeInto(window, "?CostPrice", QStringLiteral("1.500"));
        Click(window, "?Button3");
        QCoreApplication::processEvents();
        EXPECT_EQ(alerts.Beeps().size(), 2u) << "the refusal, then the press it answers";
        // The refused text stays as typed, without being formatted to two decimals, and the other
        // fields remain at 0.00 because nothing was calculated.
        EXPECT_EQ(Shown(window), (Six{"1.500", "0.00", "0.00", "0.00", "0.00", "0.00"}));
        EXPECT_EQ(QApplication::focusWidget(), Field(window, "?CostPrice"));
        EXPECT_EQ(Field(window, "?CostPrice")->selectedText(), QStringLiteral("1.500"));
        QAccessibleInterface* announced =
            QAccessible::queryAccessibleInterface(Find<QWidget>(window, "?Announcer"));
        EXPECT_EQ(announced->text(QAccessible::Name).toStdString(),
                  "Cost Price: 1.500 reads two ways: type 1500 or 1.5: nothing calculated");
        QAccessibleInterface* field =
            QAccessible::queryAccessibleInterface(Field(window, "?CostPrice"));
        EXPECT_EQ(field->text(QAccessible::Description).toStdString(),
                  "1.500 reads two ways: type 1500 or 1.5");
        // Typed over, the field is a number again and Calculate works.
        QTest::keyClicks(Field(window, "?CostPrice"), QStringLiteral("80"));
        TypeInto(window, "?GP_Markup", QStringLiteral("25"));
        Click(window, "?Button3");
        EXPECT_EQ(Shown(window), (Six{"80.00", "100.00", "20.00", "25.00", "20.00", "80.00"}));
        // Checks that the reason is gone from the description, and leaves open what stands there
        // instead.
        EXPECT_NE(field->text(QAccessible::Description).toStdString(),
                  "1.500 reads two ways: type 1500 or 1.5");
        Click(window, "?Close");
    });
}

// A value that comes from a division by zero is no figure: its field shows the undefined
// mark and a screen reader hears that it cannot be calculated; the others show their figures.
TEST(CalculatorWindow, AValueFromADivisionByZeroShowsAsUndefined) {
    const std::string undefined = "\u2013 ? \u2013";
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, const char*>> typed;
        Six shown;
    };
    // With a margin of 100 % the selling price would be 150 / (1 - 1), and profit and mark up
    // depend on it; cost price % is still 100 - 100 = 0. A profit of 50 alone counts with a
    // selling price of 0: cost 0 - 50 = -50 and mark up 50 / -50 = -100 %, while margin and cost
    // price % would divide by that 0.
    const Row rows[] = {
        {"cost_with_a_margin_of_100",
         {{"?CostPrice", "150"}, {"?GP_Margin", "100"}},
         {"150.00", undefined, undefined, undefined, "100.00", "0.00"}},
        {"profit_alone",
         {{"?ProfitLM", "50"}},
         {"-50.00", "0.00", "50.00", "-100.00", undefined, undefined}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AlertCapture alerts;
        RunMainWith([&](QWidget& window) {
            for (const auto& [field, text] : row.typed) {
                TypeInto(window, field, QString::fromLatin1(text));
            }
            Click(window, "?Button3");
            EXPECT_EQ(Shown(window), row.shown);
            const auto spoken = Spoken(window);
            for (std::size_t i = 0; i < Fields.size(); ++i) {
                // The mark itself is not read out; a sentence takes its place. Fields with a
                // figure must be spoken exactly as shown.
                EXPECT_EQ(spoken[i],
                          row.shown[i] == undefined ? "cannot be calculated" : row.shown[i])
                    << Fields[i];
            }
            EXPECT_TRUE(alerts.Beeps().empty());
            // Typing replaces the mark, as it replaces a field shown empty.
            TypeInto(window, "?GP_Margin", QStringLiteral("25"));
            EXPECT_EQ(Field(window, "?GP_Margin")->text(), QStringLiteral("25"));
            Click(window, "?Close");
        });
    }
}

// The reason for a refusal is on screen without the pointer: a note beside each refused
// field, inside the window, hiding no field, no button and no other note, until the field
// is typed over or Clear empties it.
TEST(CalculatorWindow, EachRefusedFieldShowsWhyInANoteThatHidesNoControl) {
    AlertCapture alerts;
    RunMainWith([&](QWidget& window) {
        // The five fields that can be edited; Cost Price % is read-only and cannot refuse an
        // entry. The notes are collected in this order, so notes[1] further down belongs to
        // Profit.
        const char* const refused[] = {"?SellingPrice", "?ProfitLM", "?GP_Markup", "?GP_Margin",
                                       "?CostPrice"};
        for (const char* field : refused) {
            TypeInto(window, field, QStringLiteral("1.500"));
            QTest::keyClick(Field(window, field), Qt::Key_Tab);
        }
        std::vector<QWidget*> notes;
        for (const char* field : refused) {
            SCOPED_TRACE(field);
            // A note is found by its field's name followed by :Refusal. The temporary string lives
            // until the end of this statement, long enough for the lookup.
            auto* note = Find<QLabel>(window, (std::string(field) + ":Refusal").c_str());
            ASSERT_NE(note, nullptr);
            EXPECT_TRUE(note->isVisible());
            EXPECT_EQ(note->text(), QStringLiteral("1.500 reads two ways: type 1500 or 1.5"));
            // A widget's geometry is given in its parent's coordinates, so this comparison and
            // those below hold for notes and controls that are direct children of the window.
            EXPECT_TRUE(window.rect().contains(note->geometry()));
            notes.push_back(note);
        }
        for (QWidget* note : notes) {
            for (QObject* child : window.children()) {
                auto* other = qobject_cast<QWidget*>(child);
                // Lines, captions and other decoration may lie under a note; fields, buttons and
                // the other notes may not. For a child that is not a widget the cast gives null,
                // control is false, and the pointer is not used.
                const bool control = qobject_cast<QLineEdit*>(child) != nullptr ||
                                     qobject_cast<QPushButton*>(child) != nullptr ||
                                     (std::find(notes.begin(), notes.end(), other) != notes.end());
                // A note is skipped when compared with itself, as it would always overlap, and
                // hidden controls are skipped because nothing of them can be covered.
                if (control && other != note && other->isVisible()) {
                    EXPECT_FALSE(note->geometry().intersects(other->geometry()))
                        << note->objectName().toStdString() << " over "
                        << other->objectName().toStdString();
                }
            }
        }
        QTest::mouseClick(Field(window, "?ProfitLM"), Qt::LeftButton);
        QTest::keyClicks(Field(window, "?ProfitLM"), QStringLiteral("5"));
        EXPECT_FALSE(notes[1]->isVisible()) << "typed over";
        Click(window, "?Button2");
        for (QWidget* note : notes) {
            EXPECT_FALSE(note->isVisible()) << "after Clear";
        }
        Click(window, "?Close");
    });
}

TEST(CalculatorWindow, TabVisitsTheFieldsAndButtonsInIdentifierOrder) {
    RunMainWith([](QWidget& window) {
        // Opening selects control 1, a line: the focus lands on the first field after it.
        EXPECT_EQ(QApplication::focusWidget(), Field(window, "?CostPrice"));
        // The last two entries go past Calculate to show that the order wraps round to Cost Price
        // and carries on from there. Cost Price % does not appear, as Tab passes it by.
        const std::array<const char*, 9> order = {"?ProfitLM",  "?SellingPrice", "?GP_Markup",
                                                  "?GP_Margin", "?Close",        "?Button2",
                                                  "?Button3",   "?CostPrice",    "?ProfitLM"};
        for (const char* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), next);
        }
        QLineEdit* percent = Field(window, "?CostPricePercent");
        EXPECT_TRUE(percent->isReadOnly());
        // The keys are sent straight to the field, which Tab does not reach, so an unchanged text
        // shows that it is read-only in effect and not just by its flag.
        QTest::keyClicks(percent, QStringLiteral("12"));
        EXPECT_EQ(percent->text(), QStringLiteral("0.00"));
        Click(window, "?Close");
    });
}

TEST(CalculatorWindow, EveryEventPassesThroughThisWindowTakeEvent) {
    TraceRecorder trace;
    std::string procedure;
    RunMainWith([&](QWidget& window) {
        // Read while the window is open and kept for the check after the run, since closing the
        // window may change the current procedure name.
        procedure = GlobalErrors.ProcedureName();
        TypeInto(window, "?CostPrice", QStringLiteral("150"));
        TypeInto(window, "?SellingPrice", QStringLiteral("200"));
        Click(window, "?Button3");
        Click(window, "?Button2");
        Click(window, "?Close");
    });
    EXPECT_EQ(procedure, "Main");

    std::vector<std::string> delivered;
    // The two kinds of line differ in their prefix. With it cut off, what the toolkit delivered
    // and what the window handled can be compared directly.
    for (const std::string& line : trace.Starting("toolkit.Event ")) {
        delivered.push_back(line.substr(std::string("toolkit.Event ").size()));
    }
    std::vector<std::string> handled;
    for (const std::string& line : trace.Starting("ThisWindow.TakeEvent ")) {
        handled.push_back(line.substr(std::string("ThisWindow.TakeEvent ").size()));
    }
    // Compares the complete lists, so an event that was skipped, handled twice or handled out of
    // order fails.
    EXPECT_EQ(handled, delivered);
    // Opening, the two fields, Calculate, Clear, Close and the closing it posts.
    for (const char* expected : {"515 0", "1 4", "1 7", "1 23", "1 22", "1 21", "513 0"}) {
        EXPECT_NE(std::find(handled.begin(), handled.end(), expected), handled.end()) << expected;
    }
}

} // namespace
