#pragma once

#include <QStringView>

namespace Platform {

// What a link's file name leads to when the page view follows it itself, by the
// extension of its last "/" segment in any case: a page (".htm", ".html"), a
// picture (".bmp", ".gif", ".jpg", ".jpeg", ".png"), or anything else, which it
// leaves alone.
enum class LinkKind { Page, Picture, Other };

LinkKind linkKind(QStringView file);

} // namespace Platform
