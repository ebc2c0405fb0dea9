/*
 * Builds fonts from a family, a pixel height and style flags. It also registers substitute
 * families for four common names, and loads the TrueType files of a folder into the application
 * font database.
 */
#include "platform/Fonts.h"

#include <QDir>
#include <QFontDatabase>

namespace Platform {

QFont makeFont(const QString &family, int pixelHeight, FontStyles styles)
{
    QFont font(family);
    // A pixel size does not depend on the screen's dots per inch, unlike a point size.
    font.setPixelSize(pixelHeight);
    font.setBold(styles.testFlag(FontStyle::Bold));
    font.setUnderline(styles.testFlag(FontStyle::Underline));
    return font;
}

void installFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

int addApplicationFonts(const QString &folder)
{
    const QDir fonts(folder);
    int added = 0;
    // Only files matching *.ttf are listed, in name order. A folder that does not exist lists
    // nothing.
    for (const QString &name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name))
        added += QFontDatabase::addApplicationFont(fonts.filePath(name)) >= 0;
    return added;
}

} // namespace Platform
