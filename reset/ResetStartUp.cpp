#include "reset/ResetStartUp.h"

#include "db/DbError.h"
#include "db/JetConversion.h"
#include "office/DatabaseFiles.h"
#include "office/FamilyState.h"
#include "office/OfficePaths.h"
#include "office/TextNumbers.h"
#include "platform/MessageBoxes.h"
#include "platform/PrivateProfile.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "reset/ResetState.h"
#include "reset/SelectionFlags.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace krm::reset {
namespace {

const QString HandOverSection = QStringLiteral("データ");
const QString NumberKey = QStringLiteral("KOJNO");
const QString SideKey = QStringLiteral("ひろい・加工スイッチ");

QString nextProgramIni()
{
    return nextProgramIniPath();
}

// A value as Read_SiteDbName reads it; a file that cannot be read gives nothing, as a missing key does.
QString readHandOver(const QString& key)
{
    return profile::readString(HandOverSection, key, QString(), 80, nextProgramIni()).valueOr(QString());
}

// Steps 3 and 4; false when the hand-over cannot be made single-use.
bool takeHandOver(ResetState& state, MessageBoxes& boxes, ResetStartUpView& view)
{
    const QString number = readHandOver(NumberKey);
    state.handedOverText = number.isEmpty() ? QStringLiteral("0") : number;
    state.handedOverNumber = leadingNumber(state.handedOverText);
    // Read back below where it matters: a number left in the file would start the same unattended reset again at
    // the next start.
    (void)profile::writeString(HandOverSection, NumberKey, QStringLiteral("0"), nextProgramIni());
    if (state.isUnattended() && readHandOver(NumberKey) != QStringLiteral("0")) {
        boxes.inform(QStringLiteral("NEXTPRG.INI に書き込めません。"));
        return false;
    }

    const QString side = readHandOver(SideKey);
    state.side = side.isEmpty() ? QString::fromUtf16(TakeoffSide) : side;
    if (state.side == QString::fromUtf16(UnattendedSide)) {
        view.tickNoConfirmationMark();
        state.side = QString::fromUtf16(TakeoffSide);
        view.hideNoConfirmationFrame();
    }
    // The number makes a start unattended, not the side: a side left in the file ticks the mark again at the next
    // start, as the main system's hand-over does.
    (void)profile::writeString(HandOverSection, SideKey, QString::fromUtf16(TakeoffSide), nextProgramIni());
    return true;
}

} // namespace

qint32 floorPlanSwitchOf(const QString& setting)
{
    const std::optional<double> number = db::parseJetNumber(setting);
    if (!number || !std::isfinite(*number))
        return 0;
    const double whole = db::roundHalfEven(*number);
    return static_cast<qint32>(
        std::clamp<double>(whole, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

ResetStart startResetProgram(FamilyState& family, ResetState& state, const Services& services, ResetStartUpView& view)
{
    Result<std::shared_ptr<SingleInstance>> copy = SingleInstance::acquire(QString::fromUtf16(ResetProgramName));
    if (!copy)
        return ResetStart::End;
    state.runningCopy = *copy;

    FamilyStartUp startUp(family, services.boxes, services.launcher);
    if (!startUp.checkSiteDatabase())
        return ResetStart::End;
    startUp.readSiteDbName();
    if (!takeHandOver(state, services.boxes, view))
        return ResetStart::End;
    state.floorPlanSwitch = floorPlanSwitchOf(services.settings.get(
        QStringLiteral("Voviz"), QStringLiteral("平面"), QStringLiteral("平面"), QStringLiteral("0")));

    if (!startUp.openRegistryDb())
        return ResetStart::End;
    startUp.findSelectedProject();
    view.centreAndPreviewKeys();
    startUp.checkSdNames(10);
    view.centreAndPreviewKeys();

    try {
        selection::clearAll(family.registry());
        state.lastProjectNo = selection::lastProjectNumber(family.registry());
    } catch (const db::DbError& error) {
        services.boxes.inform(error.numberedText());
        return ResetStart::End;
    }
    return state.isUnattended() ? ResetStart::Unattended : ResetStart::Interactive;
}

} // namespace krm::reset
