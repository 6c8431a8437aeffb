#pragma once
// CP932, the Windows Japanese code page, for everything the programs keep on disk in the Windows
// encoding (record files, INI files, archive member names). Conversion goes through iconv, never byte
// by byte: CP932 trail bytes include '[', '\' and ']'.

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

namespace krm::cp932 {

// Fails when a character has no CP932 form; the message names the character.
Result<QByteArray> encode(const QString& text);

// Fails on bytes that are not CP932 text.
Result<QString> decode(const QByteArray& bytes);

// Length in bytes of the CP932 form of the characters at the start of bytes that fit into maxBytes,
// never splitting a double-byte character.
int fittingPrefix(const QByteArray& bytes, int maxBytes);

} // namespace krm::cp932
