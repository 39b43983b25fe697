#pragma once

#include "platform/toolkit/WindowDefinition.h"

#include <QFont>
#include <QString>

#include <string_view>

namespace toolkit {

// The installed face that stands for a typeface the definition names. "MS Sans Serif"
// and "Microsoft Sans Serif" always become Liberation Sans and "Segoe Print" becomes
// Comic Neue, whether or not the originals are installed, so that the window looks the
// same on every machine that ran the set-up.
QString Typeface(std::string_view name);

// Registers the same substitutes with Qt, for text that names a face directly. Idempotent.
void InstallFontSubstitutes();

// A control's font: what `own` leaves out comes from `window`. The colour is not part of
// a QFont; see ResolveColor.
QFont ResolveFont(const FontSpec& own, const FontSpec& window);
std::uint32_t ResolveColor(const FontSpec& own, const FontSpec& window);

} // namespace toolkit
