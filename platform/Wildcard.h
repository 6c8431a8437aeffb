#pragma once
// Windows wildcard matching of one file name, without regard to case: '*' matches any run of characters,
// '?' one character or none at the end of the name or before a point ("*.0??" matches "name.001"), and a
// pattern ending in ".*" also matches the name without the point ("*.*" matches "HEIMEN3D").

#include <QString>

namespace krm {

bool matchesWildcard(const QString& name, const QString& pattern);

} // namespace krm
