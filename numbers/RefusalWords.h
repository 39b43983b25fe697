#pragma once

#include "numbers/NumericPicture.h"

#include <QString>

// The words for why a field refused a text: what the window shows and speaks after the
// field's name, and what the command line reports. One place, so that they say the same.
namespace numbers {

// "not a number this field can hold", "too large for this field", "reads two ways: type 1500
// or 1,5" (with the readings of `result`), ...: no field name, no text, no final stop.
// Nothing for a text that was read.
QString RefusalWords(const ReadResult& result);

// The same for a reason alone; a refusal of two readings without its readings says only
// that it reads two ways.
QString RefusalWords(Refusal refusal);

} // namespace numbers
