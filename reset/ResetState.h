#pragma once
// What the reset program's start-up prepares for the window, the run and the wipe: the hand-over of the main
// system (NEXTPRG.INI), the caller's side, the floor-plan switch of the per-user settings, the highest project
// number and range mode. The module state of the family (registry, SiteDbName, CurrentProjectNo) is FamilyState.

#include <QString>

#include <memory>

namespace krm {
class SingleInstance;
} // namespace krm

namespace krm::reset {

inline constexpr char16_t ResetProgramName[] = u"QVgoasan";
// QVsw: exactly this text is the takeoff side.
inline constexpr char16_t TakeoffSide[] = u"hiroi";
// The hand-over side that asks for a run without any question.
inline constexpr char16_t UnattendedSide[] = u"jyuryo";

struct ResetState {
    QString handedOverText = QStringLiteral("0"); // SKOJNO
    qint64 handedOverNumber = 0; // its number: not 0 makes the run unattended
    QString side = QString::fromUtf16(TakeoffSide); // QVsw
    int rangeMode = 0; // RangeMode: 1 while range mode is on
    qint32 floorPlanSwitch = 0; // FloorPlanSwitch
    qint32 lastProjectNo = 0; // LastProjectNo
    std::shared_ptr<SingleInstance> runningCopy; // held for as long as the program runs

    bool isUnattended() const { return handedOverNumber != 0; }
    bool isTakeoffSide() const { return side == QString::fromUtf16(TakeoffSide); }
};

} // namespace krm::reset
