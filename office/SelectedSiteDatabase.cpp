#include "office/SelectedSiteDatabase.h"

#include "platform/PrivateProfile.h"

namespace krm {
namespace {

const QString Section = QStringLiteral("データ");
const QString Key = QStringLiteral("選択ＤＢ名");
constexpr int BufferSize = 80;

} // namespace

Result<QString> readSelectedSiteDbName(const QString& steelIni)
{
    return profile::readString(Section, Key, QString(), BufferSize, steelIni);
}

Status writeSelectedSiteDbName(const QString& siteDbName, const QString& steelIni)
{
    return profile::writeString(Section, Key, siteDbName, steelIni);
}

} // namespace krm
