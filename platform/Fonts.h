#pragma once

#include <QFont>
#include <QString>

namespace Platform {

enum class FontStyle { Plain = 0, Bold = 1, Underline = 2 };
Q_DECLARE_FLAGS(FontStyles, FontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(FontStyles)

// A font by family and character height in pixels (the em height, without internal leading).
QFont makeFont(const QString &family, int pixelHeight, FontStyles styles = FontStyle::Plain);

// Maps the families the forms name (Arial, Times New Roman, Courier New, MS Sans Serif)
// to the metric-compatible Liberation fonts, so text measures the same everywhere.
void installFontSubstitutions();

// Makes every TrueType font in folder (*.ttf) available to this program alone: a
// copy run from a disc carries its fonts there, so a desktop that lacks them draws
// the same text. A missing folder adds nothing. Returns how many fonts were added.
int addApplicationFonts(const QString &folder);

} // namespace Platform
