#include "platform/hyperlink/DesktopShell.h"

#include "platform/hyperlink/ShellMessages.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

TEST(DesktopShellTest, BareHostNameGoesOutAsAWebAddressAndNothingElseChanges) {
    struct Row {
        const char* name;
        const char* file;
        const char* argument;
    };
    const Row rows[] = {
        {"bare host name", "www.example.com", "http://www.example.com"},
        {"host without www", "example.com", "http://example.com"},
        {"host with path and query", "shop.example.com/a?b=1#c", "http://shop.example.com/a?b=1#c"},
        {"host with port", "www.example.com:8080/x", "http://www.example.com:8080/x"},
        {"numeric host", "127.0.0.1", "http://127.0.0.1"},
        {"web address", "https://www.example.com", "https://www.example.com"},
        {"other scheme", "ftp://files.example.com/a", "ftp://files.example.com/a"},
        {"mail address", "mailto:sales@example.com", "mailto:sales@example.com"},
        {"scheme without slashes", "tel:5551234", "tel:5551234"},
        {"single label", "localhost", "localhost"},
        {"absolute path", "/tmp/prices.txt", "/tmp/prices.txt"},
        {"relative path", "./prices.txt", "./prices.txt"},
        {"label starting with a hyphen", "-x.example.com", "-x.example.com"},
        {"leading blank", " www.example.com", " www.example.com"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DesktopShell::OpenerArgument(QString::fromUtf8(row.file)),
                  QString::fromUtf8(row.argument));
    }
}

TEST(DesktopShellTest, MessagesKeepTheirExactWording) {
    EXPECT_EQ(shell::ErrorCaption(0), QStringLiteral("Shell Execute Error:0"));
    EXPECT_EQ(shell::ErrorText(11, QStringLiteral("a")),
              QString::fromUtf8("(11) The .exe file is invalid (non-Win32\u00AE .exe or error in "
                                ".exe image). File:|a"));
    EXPECT_EQ(shell::ErrorText(0, QStringLiteral("a")),
              QStringLiteral("(0) The Operating system is out of memory/resources. File:|a"));
    EXPECT_EQ(shell::ErrorText(7, QStringLiteral("a")),
              QStringLiteral("(7) Unknown ShellExecute Error occured. File:|a"));
}

} // namespace
