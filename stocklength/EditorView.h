#pragma once
// What the stock-length editor asks of its window: the row boxes, the diameter column with its group buttons,
// bands and border switches, and the command buttons. The window does what it is told and reports what the
// user does; every decision is the editor's.

#include "stocklength/Diameters.h"
#include "stocklength/RowTable.h"

#include <QColor>
#include <QString>

#include <array>

namespace krm::stocklength {

class DiameterGroups;

using DiameterFlags = std::array<bool, DiameterCount + 1>; // element k for diameter index k (1..12)

class EditorView {
public:
    virtual ~EditorView() = default;

    virtual void showRowText(int row, RowField field, const QString& text) = 0;
    virtual void focusRowBox(int row, RowField field) = 0;
    // Every box white; this one's text selected and highlighted.
    virtual void highlightRowBox(int row, RowField field) = 0;
    virtual void showGuidance(const QString& text) = 0;
    virtual void showRowTable(bool visible) = 0;
    virtual void setTableColour(const QColor& colour) = 0;

    // Border k (1..11): its line and the black (set) or white triangle.
    virtual void showBorder(int border, bool set) = 0;
    // Replaces the group buttons and bands by those of groups.
    virtual void showGroups(const DiameterGroups& groups) = 0;
    virtual void setGroupCaptionColour(int group, const QColor& colour) = 0;
    virtual void focusGroupButton(int group) = 0;
    // The chosen diameters' labels large and blinking, the others normal.
    virtual void showChosenDiameters(const DiameterFlags& chosen) = 0;
    virtual void setBlinking(bool running) = 0;

    virtual void setRegisterEnabled(bool enabled) = 0;
    virtual void focusRegisterButton() = 0;

    // The confirmed exit: the window closes and the program ends.
    virtual void endProgram() = 0;
};

} // namespace krm::stocklength
