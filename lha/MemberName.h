#pragma once
// The name under which a member is extracted flat (the archiver's e command): the last component of its
// stored name, decoded from CP932. Archives are outside input, so a member is refused, never renamed, when
// it is not a plain file (a folder, a link, a device) or its stored name is empty, absolute, names a drive,
// holds a "." or ".." component or a control character, or ends in a name Windows would not accept.
// The message names the member.

#include "lha/ArchiveReader.h"
#include "platform/Result.h"

#include <QString>

namespace krm::lha {

Result<QString> flatMemberName(const ArchiveMember& member);

// The stored name as text for messages (folders joined with '/'), whatever its bytes.
QString memberDisplayName(const ArchiveMember& member);

} // namespace krm::lha
