#include "platform/SystemErrorText.h"

#include <cerrno>

namespace krm {

QString systemErrorText(int error)
{
    switch (error) {
    case EACCES:
        return QStringLiteral("アクセスが拒否されました");
    case EPERM:
        return QStringLiteral("この操作は許可されていません");
    case EROFS:
        return QStringLiteral("書き込みできないドライブです");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が足りません");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダが見つかりません");
    case EEXIST:
        return QStringLiteral("同じ名前のファイルまたはフォルダがあります");
    case ENOTEMPTY:
        return QStringLiteral("フォルダが空ではありません");
    case EISDIR:
        return QStringLiteral("フォルダです");
    case ENOTDIR:
        return QStringLiteral("フォルダではありません");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("使用中です");
    case EIO:
        return QStringLiteral("ディスクの読み書きに失敗しました");
    case EXDEV:
        return QStringLiteral("別のドライブへは移せません");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます");
    case ELOOP:
        return QStringLiteral("リンクをたどれません");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM:
        return QStringLiteral("メモリが足りません");
    case EINVAL:
        return QStringLiteral("このドライブではできない操作です");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("装置が見つかりません");
    default:
        return QStringLiteral("システムエラー %1").arg(error);
    }
}

} // namespace krm
