#pragma once

#include "platform/Resources.h"

#include <QString>

// Ten document pages that differ from one another, compiled under :/test-pages/HTML
// into the suites built with PAGES: the pages the program ships are one page ten
// times, so only these show a link loading another link's page.
namespace TestPages {

struct Page
{
    const char *name;    // the resource's name, as the link's
    const char *caption; // the link's caption, which names the page to a reader
    const char *text;    // the page's whole text
};

inline constexpr Page All[] = {
    {"CONSCOMM", "Consiglio e Commissioni", "Pagina di prova 1: Consiglio e Commissioni"},
    {"NORMEDEO", "Norme Deontologiche", "Pagina di prova 2: Norme Deontologiche"},
    {"NORME", "Repertorio Normativa", "Pagina di prova 3: Repertorio Normativa"},
    {"ABILITATI818", "Elenco Abilitati 818/'84", "Pagina di prova 4: Elenco Abilitati 818/'84"},
    {"ABILITATI494", "Elenco Abilitati 494/'96", "Pagina di prova 5: Elenco Abilitati 494/'96"},
    {"TARIFFAL143", "L.143/'49", "Pagina di prova 6: L.143/'49"},
    {"TARIFFAURB", "Tariffa urbanistica", "Pagina di prova 7: Tariffa urbanistica"},
    {"TARIFFA352", "D.P.R. 352/'88", "Pagina di prova 8: D.P.R. 352/'88"},
    {"DM4IV", "D.M. 4.IV.2001", "Pagina di prova 9: D.M. 4.IV.2001"},
    {"POLIMETRICA", "Tabella polimetrica", "Pagina di prova 10: Tabella polimetrica"},
};

// While it lives, pages are looked up among the test pages; the root before it is
// back when it ends. Made after start-up, which reads the register from the
// program's own resources.
class Using final
{
public:
    Using()
        : m_previous(Platform::Resource::root())
    {
        Platform::Resource::setRoot(QStringLiteral(":/test-pages"));
    }
    ~Using() { Platform::Resource::setRoot(m_previous); }
    Using(const Using &) = delete;
    Using &operator=(const Using &) = delete;

private:
    QString m_previous;
};

} // namespace TestPages
