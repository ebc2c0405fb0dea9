/*
 * Builds a register text from a fixed seed, so the same member count always yields identical
 * bytes. It writes a header, then for each member a CR LF and six bar-terminated fields drawn from
 * small fixed lists.
 */
#include "SyntheticRegister.h"

#include <QRandomGenerator>

#include <array>

QByteArray syntheticRegister(int members)
{
    static constexpr std::array<const char *, 16> Surnames {
        "ROSSI", "BIANCHI", "FERRARI", "ESPOSITO", "ROMANO", "COLOMBO", "RICCI", "MARINO",
        "GRECO", "BRUNO", "GALLO", "CONTI", "DE LUCA", "MANCINI", "COSTA", "GIORDANO"};
    static constexpr std::array<const char *, 12> Names {
        "MARCO", "GIULIA", "LUCA", "FRANCESCA", "ANDREA", "CHIARA", "MATTEO", "SARA",
        "PAOLO", "ELENA", "STEFANO", "VALENTINA"};
    static constexpr std::array<const char *, 8> Streets {
        "Via Roma", "Corso Italia", "Via Garibaldi", "Piazza Duomo", "Via Mazzini", "Viale Europa",
        "Via Verdi", "Corso Cavour"};
    static constexpr std::array<const char *, 6> Towns {
        "Borgo Alto", "Valfiorita", "Montesereno", "Castelbruno", "Pianacce", "Rivalunga"};

    QRandomGenerator random(2005);
    auto pick = [&random](const auto &list) { return list[random.bounded(int(list.size()))]; };

    QByteArray text("Matr.|Nome|Indirizzo Studio|E-Mail|Tel / Fax|Stato Prof/le|");
    // About 90 bytes per member plus the header are reserved up front, so the appends rarely
    // reallocate.
    text.reserve(qsizetype(members) * 90 + 64);
    for (int i = 1; i <= members; ++i) {
        const QByteArray surname(pick(Surnames));
        const QByteArray name(pick(Names));
        text += "\r\n";
        text += QByteArray::number(i) + '|' + surname + ' ' + name + '|';
        text += QByteArray(pick(Streets)) + ", " + QByteArray::number(random.bounded(1, 200)) + " - " + pick(Towns) + '|';
        // An e-mail is written for about half the members; otherwise the field stays empty and its
        // bar follows at once.
        if (random.bounded(2) == 0)
            text += name.toLower() + '.' + QByteArray::number(i) + "@example.org";
        // The phone is a 0 and three digits, a space, then six digits, e.g. 0123 456789; bounded's
        // upper end is exclusive.
        text += "|0" + QByteArray::number(random.bounded(100, 1000)) + ' ' +
                QByteArray::number(random.bounded(100000, 1000000)) + '|';
        // About one member in four gets "Dip. Com.", the rest "Lib. Prof.".
        text += random.bounded(4) == 0 ? "Dip. Com.|" : "Lib. Prof.|";
    }
    return text;
}
