#pragma once

class QString;

// The one place that turns a shell result code into what the user reads. In the text a "|"
// starts a new line, so the address stands on a line of its own.
namespace shell {

// "Shell Execute Error:31"
QString ErrorCaption(int result);
// "(31) There is no application associated with the given file name extension. File:|" +
// `file`
QString ErrorText(int result, const QString& file);

} // namespace shell
