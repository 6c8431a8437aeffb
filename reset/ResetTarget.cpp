#include "reset/ResetTarget.h"

namespace krm::reset {

Result<ResetTarget> ResetTarget::check(qint64 number, const QString& dataPath, const QString& name)
{
    const QString path = dataPath.trimmed();
    // The wipe deletes by these names: only the project's own plain name, nothing longer that the other
    // programs would still take.
    const bool own = number >= 1 && number <= 999
        && path.compare(siteFolderNameOf(number) + QStringLiteral(".MDB"), Qt::CaseInsensitive) == 0;
    const auto checked = ProjectDataPath::check(number, path);
    if (!own || !checked)
        return Result<ResetTarget>::failure(mismatchedDataPathMessage(path));
    return ResetTarget(number, checked->names(), name.trimmed());
}

} // namespace krm::reset
