#pragma once
// The start-up of the reset program up to its grid, as the window's load handler runs it, in this order:
//   1. a second running copy ends at once, without a message and without touching either settings file;
//   2. the shared steps Check_SiteDatabase and Read_SiteDbName;
//   3. the hand-over number NEXTPRG.INI [データ] KOJNO (nothing read: "0"), then KOJNO=0 written and read back:
//      a hand-over is used by one start only. When the file still holds another value and a number was handed
//      over, "NEXTPRG.INI に書き込めません。" is shown and the program ends without touching any project;
//   4. the side ひろい・加工スイッチ (nothing read: "hiroi"); "jyuryo" ticks the no-confirmation mark (without
//      its warning) and hides its frame, and counts as "hiroi"; "hiroi" is written back;
//   5. FloorPlanSwitch from the per-user setting Voviz / 平面 / 平面 (a value that is not a number counts as 0);
//   6. Open_RegistryDb, Find_SelectedProject; the window centred with its key preview on; the steel-grade
//      codes 1 to 10;
//   7. every selection flag cleared and LastProjectNo taken (a registry that cannot be written is reported
//      and the program ends).
// The numbers are read as the boxes read them (TextNumbers.h): KOJNO "12abc" is 12; a number outside 1 to 999
// is a number that no project has.

#include "office/FamilyStartUp.h"

namespace krm {
struct FamilyState;
struct Services;
} // namespace krm

namespace krm::reset {

struct ResetState;

// What the start-up asks of the reset window besides CenterForm and key preview.
class ResetStartUpView : public StartUpView {
public:
    // Ticks Goasan_Check; its click handling runs (and does nothing while the side is "jyuryo").
    virtual void tickNoConfirmationMark() = 0;
    // Hides the frame chkFr with the mark, so that it can be neither seen nor unticked.
    virtual void hideNoConfirmationFrame() = 0;
};

enum class ResetStart {
    End, // the program ends without showing its window
    Interactive, // the window waits for the user
    Unattended, // the window runs the reset of the handed-over number at once and then ends the program
};

ResetStart startResetProgram(FamilyState& family, ResetState& state, const Services& services, ResetStartUpView& view);

// The per-user floor-plan switch as a 32-bit number: a number is rounded half to even and capped; anything
// else is 0.
qint32 floorPlanSwitchOf(const QString& setting);

} // namespace krm::reset
