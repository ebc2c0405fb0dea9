#include "edition/Problem.h"

#include <algorithm>

namespace Edition {

QString formatted(const Problem &problem, const QString &folder)
{
    QString text = folder.isEmpty() ? problem.file
                                    : (folder.endsWith(u'/') ? folder : folder + u'/') + problem.file;
    if (problem.line > 0)
        text += u':' + QString::number(problem.line);
    text += problem.note ? QStringLiteral(": note: ") : QStringLiteral(": ");
    return text + problem.what;
}

bool hasErrors(const Problems &problems)
{
    return std::any_of(problems.begin(), problems.end(), [](const Problem &problem) { return !problem.note; });
}

} // namespace Edition
