#include "lha/MemberName.h"

#include "platform/Cp932.h"
#include "platform/WinPath.h"

#include <QRegularExpression>

namespace krm::lha {

namespace {

// The stored name as text: each piece decoded from CP932 on its own (0xFF between folder components is no
// CP932 byte), joined with '/'.
Result<QString> storedText(const ArchiveMember& member)
{
    QStringList pieces;
    for (const QByteArray& piece : member.folder + QList<QByteArray> { member.fileName }) {
        const auto text = cp932::decode(piece);
        if (!text)
            return text;
        pieces << *text;
    }
    return pieces.join(QLatin1Char('/'));
}

} // namespace

QString memberDisplayName(const ArchiveMember& member)
{
    if (const auto text = storedText(member))
        return *text;
    QByteArray bytes = member.folder.join('/');
    if (!member.folder.isEmpty())
        bytes += '/';
    return QString::fromLatin1(bytes + member.fileName);
}

Result<QString> flatMemberName(const ArchiveMember& member)
{
    const auto decoded = storedText(member);
    const QString shown = memberDisplayName(member);
    const auto refuse = [&](const QString& why) {
        return Result<QString>::failure(QStringLiteral("書庫のメンバー「%1」は展開できません（%2）。").arg(shown, why));
    };
    switch (member.kind) {
    case ArchiveMember::Kind::File:
        break;
    case ArchiveMember::Kind::Folder:
        return refuse(QStringLiteral("フォルダです"));
    case ArchiveMember::Kind::Link:
        return refuse(QStringLiteral("リンクです"));
    case ArchiveMember::Kind::Special:
        return refuse(QStringLiteral("通常のファイルではありません"));
    }
    if (!decoded)
        return refuse(decoded.message());
    const QString& name = *decoded;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return refuse(QStringLiteral("名前に制御文字があります"));
    }
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return refuse(QStringLiteral("絶対パスです"));
    if (name.contains(QLatin1Char(':')))
        return refuse(QStringLiteral("ドライブを含みます"));
    const QStringList components = name.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (components.last().isEmpty())
        return refuse(QStringLiteral("名前がありません"));
    for (const QString& component : components) {
        if (component == QLatin1String(".") || component == QLatin1String(".."))
            return refuse(QStringLiteral("「.」や「..」を含みます"));
    }
    if (!winpath::isValidName(components.last()))
        return refuse(QStringLiteral("ファイル名として使えません"));
    return components.last();
}

} // namespace krm::lha
