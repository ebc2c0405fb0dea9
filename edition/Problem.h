#pragma once

#include <QList>
#include <QString>

namespace Edition {

// One thing the check found in an edition: an error, which stops the build, or a
// note on something legal that is likely wrong. file is the path inside the edition
// folder ("html/NORME.htm"); line counts from 1, 0 where no line applies.
struct Problem
{
    QString file;
    int line = 0;
    QString what;
    bool note = false;

    bool operator==(const Problem &) const = default;
};

using Problems = QList<Problem>;

// "file:line: what", "file: what" without a line, and "file:line: note: what" for a
// note; folder, when given, stands before the file ("folder/file:...").
QString formatted(const Problem &problem, const QString &folder = {});

bool hasErrors(const Problems &problems);

} // namespace Edition
