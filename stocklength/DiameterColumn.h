#pragma once
// The diameter column of the editor window (SSPanel2): the twelve diameter labels, the border switches with
// their lines between them, the group buttons with their coloured bands behind the labels, and the button
// グループ登録. Clicks are handed to the callbacks; what they mean is the editor's.

#include "forms/Panel3D.h"
#include "stocklength/EditorView.h"

#include <QColor>

#include <array>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;

namespace krm::stocklength {

class DiameterGroups;

class DiameterColumn : public Panel3D {
    Q_OBJECT
public:
    explicit DiameterColumn(QWidget* parent = nullptr);

    std::function<void(int border)> onBorderClicked;
    std::function<void(int group)> onGroupClicked;
    std::function<void()> onRebuildClicked;

    void showBorder(int border, bool set);
    void showGroups(const DiameterGroups& groups);
    void setGroupCaptionColour(int group, const QColor& colour);
    void focusGroupButton(int group);
    void showChosenDiameters(const DiameterFlags& chosen);
    // One blink: the chosen labels switch between white and see-through.
    void blink();

    QPushButton* groupButton(int group) const;
    QPushButton* rebuildButton() const { return m_rebuild; }

private:
    std::array<QLabel*, DiameterCount> m_labels {};
    std::array<QLabel*, DiameterCount> m_arrows {}; // 1..11
    std::array<QFrame*, DiameterCount + 1> m_lines {}; // 1..12
    std::vector<QPushButton*> m_groupButtons;
    std::vector<QLabel*> m_bands;
    QPushButton* m_rebuild = nullptr;
};

} // namespace krm::stocklength
