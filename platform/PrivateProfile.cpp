#include "platform/PrivateProfile.h"

#include "platform/Cp932.h"
#include "platform/IniDocument.h"
#include "platform/WinFs.h"

#include <QFileInfo>

namespace krm::profile {
namespace {

// The document of an existing file, an empty one for a missing file.
Result<IniDocument> load(const QString& winPath)
{
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    if (!QFileInfo::exists(*host))
        return IniDocument();
    const auto bytes = winfs::readFile(winPath);
    if (!bytes)
        return bytes.status();
    const auto text = cp932::decode(*bytes);
    if (!text)
        return Status::failure(QStringLiteral("%1: %2").arg(winPath, text.message()));
    return IniDocument::parse(*text);
}

QString capped(const QString& value, int bufferSize)
{
    if (bufferSize <= 0)
        return QString();
    const auto bytes = cp932::encode(value);
    if (!bytes)
        return value.left(bufferSize - 1);
    const int keep = cp932::fittingPrefix(*bytes, bufferSize - 1);
    return *cp932::decode(bytes->left(keep));
}

} // namespace

Result<QString> readString(
    const QString& section, const QString& key, const QString& defaultValue, int bufferSize, const QString& winPath)
{
    const auto document = load(winPath);
    if (!document)
        return document.status();
    return capped(document->value(section, key).value_or(defaultValue), bufferSize);
}

Status writeString(const QString& section, const QString& key, const QString& value, const QString& winPath)
{
    auto document = load(winPath);
    if (!document)
        return document.status();
    document->setValue(section, key, value);
    const auto bytes = cp932::encode(document->toText(QStringLiteral("\r\n")));
    if (!bytes)
        return Status::failure(QStringLiteral("%1: %2").arg(winPath, bytes.message()));
    return winfs::writeFileAtomically(winPath, *bytes);
}

} // namespace krm::profile
