/*
 * Checks how an address becomes the opener's argument, which opener results are reported, and how
 * the messages are worded. The argument and message tests call plain functions and compare
 * strings. The answer-time test starts a fake opener through DesktopShell::Open, which returns at
 * once and gives a later failure to a callback, so that test has to run the event loop until the
 * shell counts no running opener.
 */
#include "platform/hyperlink/DesktopShell.h"

#include "platform/hyperlink/ShellMessages.h"
#include "platform/hyperlink/ShellResult.h"
#include "tests/platform/hyperlink/FakeOpener.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QTest>

#include <chrono>
#include <vector>

namespace {

TEST(DesktopShellTest, EveryAddressWithoutASchemeGoesOutAsHttps) {
    struct Row {
        const char* name;
        const char* file;
        const char* argument;
    };
    const Row rows[] = {
        {"bare host name", "www.example.com", "https://www.example.com"},
        {"host without www", "example.com", "https://example.com"},
        {"host with path and query", "shop.example.com/a?b=1#c",
         "https://shop.example.com/a?b=1#c"},
        {"host with port", "www.example.com:8080/x", "https://www.example.com:8080/x"},
        {"numeric host", "127.0.0.1", "https://127.0.0.1"},
        {"not plain ASCII", "www.exämple.com/café", "https://www.exämple.com/café"},
        {"single label", "localhost", "https://localhost"},
        {"starts like an option", "-x.example.com", "-x.example.com"},
        {"looks like a path", "/tmp/prices.txt", "https:///tmp/prices.txt"},
        {"web address", "https://www.example.com", "https://www.example.com"},
        {"plain http kept", "http://www.example.com", "http://www.example.com"},
        {"other scheme", "ftp://files.example.com/a", "ftp://files.example.com/a"},
        {"mail address", "mailto:sales@example.com", "mailto:sales@example.com"},
        {"scheme without slashes", "tel:5551234", "tel:5551234"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shell::DesktopShell::OpenerArgument(QString::fromUtf8(row.file)),
                  QString::fromUtf8(row.argument));
    }
}

// Only an opener that ends while the open still answers the click is heard; after that the
// open has succeeded, whatever the opener (or the browser it waited for) ends with.
TEST(DesktopShellTest, OnlyAnOpenerEndingWithinTheAnswerTimeIsReported) {
    using namespace std::chrono_literals;
    constexpr int Bound = 10000; // ms: a hang guard, far above any real wait here
    struct Row {
        const char* name;
        int status;
        bool held; // the opener waits until the answer time is over
        std::chrono::milliseconds answerTime;
        int reported; // the result the report gives; 0: no report
    };
    // With one minute the opener ends well within the answer time, so status 3 is reported. With
    // 20 ms and a held opener the time runs out first, and the same status 3 is not reported.
    const Row rows[] = {
        {"fails at once", 3, false, 1min, shell::NoAssociation},
        {"fails at once, other status", 4, false, 1min, shell::AssociationIncomplete},
        {"succeeds at once", 0, false, 1min, 0},
        {"fails after the answer time", 3, true, 20ms, 0},
        {"succeeds after the answer time", 0, true, 20ms, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeOpener opener;
        opener.SetExitStatus(row.status);
        if (row.held) {
            opener.Hold();
        }
        // Declared before the shell and so destroyed after it, because the callback given to Open
        // writes into this vector.
        std::vector<int> reports;
        shell::DesktopShell shell;
        shell.SetAnswerTime(row.answerTime);
        // Started says only that the process was launched. How it ended comes through the
        // callback, and only for a failure in time.
        ASSERT_EQ(shell.Open(QStringLiteral("www.example.com"),
                             [&reports](int result, const QString&) { reports.push_back(result); }),
                  shell::Started);
        if (row.held) {
            // The opener is released only after the shell has stopped listening for its answer.
            // Released sooner, it could end within the answer time and its failure would be
            // reported.
            ASSERT_TRUE(QTest::qWaitFor([&shell] { return shell.Answering() == 0; }, Bound));
            EXPECT_EQ(shell.Running(), 1) << "the opener ended before its answer time was over";
            opener.Release();
        }
        ASSERT_TRUE(QTest::qWaitFor([&shell] { return shell.Running() == 0; }, Bound));
        QCoreApplication::processEvents();
        ASSERT_EQ(opener.Calls().size(), 1U);
        // Compares the whole list, so a second report for the same opener would fail the test as
        // well.
        EXPECT_EQ(reports, row.reported == 0 ? std::vector<int>{} : std::vector<int>{row.reported});
    }
}

// The wording is compared letter by letter, odd spelling included. The bar before the address is
// part of the text that ErrorText returns.
TEST(DesktopShellTest, MessagesKeepTheirExactWording) {
    EXPECT_EQ(shell::ErrorCaption(0), QStringLiteral("Shell Execute Error:0"));
    EXPECT_EQ(shell::ErrorText(11, QStringLiteral("a")),
              QString::fromUtf8("(11) The .exe file is invalid (non-Win32\u00AE .exe or error in "
                                ".exe image). File:|a"));
    EXPECT_EQ(shell::ErrorText(0, QStringLiteral("a")),
              QStringLiteral("(0) The Operating system is out of memory/resources. File:|a"));
    // A code without a text of its own gets the unknown-error wording but keeps its own number,
    // here 7.
    EXPECT_EQ(shell::ErrorText(7, QStringLiteral("a")),
              QStringLiteral("(7) Unknown ShellExecute Error occured. File:|a"));
}

} // namespace
