/*
 * Builds the caption and body of a shell error message from a result code. The body's sentence
 * comes from a linear search of a fixed table, with a general sentence for codes that have no row,
 * and the file is appended last.
 */
#include "platform/hyperlink/ShellMessages.h"

#include "platform/hyperlink/ShellResult.h"

#include <QString>

namespace shell {

namespace {

// clang-format off
struct Message {
    int result;
    const char* text; // UTF-8
};

// Each code has one row. The search does not stop at a match, so if a code were repeated, its last
// row would win.
constexpr Message Messages[] = {
    {OutOfResources, "The Operating system is out of memory/resources. File:|"},
    {FileNotFound, "The specified file was not found. File:|"},
    {PathNotFound, "The specified path was not found. File:|"},
    {AccessDenied, "The operating system denied access to the specified file. File:|"},
    {OutOfMemory, "There was not enough memory to complete the operation. File:|"},
    {BadFormat, "The .exe file is invalid (non-Win32\u00AE .exe or error in .exe image). File:|"},
    {SharingViolation, "A sharing violation occurred. File:|"},
    {AssociationIncomplete, "The file name association is incomplete or invalid. File:|"},
    {DdeTimeout, "The DDE transaction could not be completed because the request timed out. File:|"},
    {DdeFailed, "The DDE transaction failed. File:|"},
    {DdeBusy, "The DDE transaction could not be completed because other DDE transactions were being processed. File:|"},
    {NoAssociation, "There is no application associated with the given file name extension. File:|"},
    {DllNotFound, "The specified dynamic-link library was not found. File:|"},
};
// clang-format on

constexpr const char* Unknown = "Unknown ShellExecute Error occured. File:|";

} // namespace

QString ErrorCaption(int result) {
    return QStringLiteral("Shell Execute Error:") + QString::number(result);
}

QString ErrorText(int result, const QString& file) {
    // Stays in use for a code without a row, such as UnknownFailure (1).
    const char* text = Unknown;
    for (const Message& message : Messages) {
        if (message.result == result) {
            text = message.text;
        }
    }
    // Code 2 with "a.txt" gives "(2) The specified file was not found. File:|a.txt". The table
    // text is decoded as UTF-8 because the BadFormat sentence holds a non-ASCII character.
    return QLatin1Char('(') + QString::number(result) + QStringLiteral(") ") +
           QString::fromUtf8(text) + file;
}

} // namespace shell
