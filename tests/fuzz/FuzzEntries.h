#pragma once

#include <QByteArrayView>
#include <QString>

// What each fuzz target does with one input, shared by the fuzz targets and by the
// test that replays the inputs kept under tests/data/fuzz. Each entry runs the
// program's own code on the input and checks what must hold for any input; it
// returns the first broken rule, or an empty string. Crashes, hangs and sanitizer
// reports are the fuzzer's to catch.
namespace Fuzz {

// The register text, up to its first zero byte; the bytes after that zero are the
// search text. Loads the lines, reads every field through LeggiCampo, also with
// line and field numbers far out of range, and applies the search to every field
// as the register pane does, against plain reference rules.
QString registerText(QByteArrayView data);

// UTF-8 text: the first line is a link as a page writes it, the other lines are the
// local document list. Runs the link and list rules, and the whole local document
// check against a fixture "Documenti" folder of hostile entries (links out of the
// folder, a FIFO, a folder, a loop, a 5 GiB sparse file, a decoy differing only in
// case) and a second spelling of the folder: it must accept exactly the file a plain
// reference rule accepts, and refuse what the reference refuses. A fixture that
// cannot be made is a broken rule too.
QString documentRules(QByteArrayView data);

// A page for the page view, up to the input's last zero byte; the lines after it are
// anchor names to follow. Needs a QApplication. Loads the page, follows its own
// "#" links and the given names, and draws it.
QString htmlPage(QByteArrayView data);

// The edition check over an edition whose register and first page come from the
// input: its first two bytes give the register's length (little-endian), the register
// follows, and the page is the rest. Needs a QCoreApplication, for the picture
// formats. Every problem must name a file and stay on one line, and what passes must
// pass again as the program holds it: register and page after their conversion.
QString editionCheck(QByteArrayView data);

// The program folder documentRules examines, with "Documenti" in it, made at first
// use and removed at exit. Sets program and returns nothing, or returns what could not
// be made.
QString documentsFixture(QByteArray *program);

} // namespace Fuzz
