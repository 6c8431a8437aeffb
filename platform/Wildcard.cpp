#include "platform/Wildcard.h"

namespace krm {
namespace {

bool same(QChar a, QChar b)
{
    return a == b || QString::compare(QString(a), QString(b), Qt::CaseInsensitive) == 0;
}

bool match(const QString& name, qsizetype n, const QString& pattern, qsizetype p)
{
    while (p < pattern.size()) {
        const QChar c = pattern.at(p);
        if (c == QLatin1Char('*')) {
            // "*.*" and a trailing ".*" also match the end of the name.
            if (pattern.mid(p) == QLatin1String("*") || pattern.mid(p) == QLatin1String("*.*"))
                return true;
            for (qsizetype k = n; k <= name.size(); ++k) {
                if (match(name, k, pattern, p + 1))
                    return true;
            }
            return false;
        }
        if (c == QLatin1Char('?')) {
            if (n < name.size() && name.at(n) != QLatin1Char('.')) {
                if (match(name, n + 1, pattern, p + 1))
                    return true;
            }
            // '?' may stand for nothing at the end of the name or before its point.
            if (n == name.size() || name.at(n) == QLatin1Char('.'))
                return match(name, n, pattern, p + 1);
            return false;
        }
        if (c == QLatin1Char('.') && n == name.size() && pattern.mid(p) == QLatin1String(".*"))
            return true;
        if (n >= name.size() || !same(name.at(n), c))
            return false;
        ++n;
        ++p;
    }
    return n == name.size();
}

} // namespace

bool matchesWildcard(const QString& name, const QString& pattern)
{
    return match(name, 0, pattern, 0);
}

} // namespace krm
