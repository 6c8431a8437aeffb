#pragma once
// The window Lunder (定尺･取合せの設定) of the stock-length editor: the title band, the diameter column, the
// table of 60 row sets in three columns, the insert and delete buttons, the guidance line and the register and
// back buttons, all at their twips. It shows what the editor tells it and hands it every key, click and focus
// change; F1 and Esc reach the editor before any control.

#include "platform/Services.h"
#include "stocklength/EditorView.h"
#include "stocklength/StockLengthEditor.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QPushButton;
class QTimer;

namespace krm {
class KeyPreview;
class Panel3D;
} // namespace krm

namespace krm::stocklength {

class DiameterColumn;
class RowBox;

class LunderWindow : public QWidget, private EditorView {
    Q_OBJECT
public:
    // The services' event pump is the pump of each action (the real one keeps user input out while the action
    // runs).
    explicit LunderWindow(Services services, QWidget* parent = nullptr);
    ~LunderWindow() override;

    // The start-up: false, after its message, when the program ends (another copy runs, the database does not
    // open, the table cannot be made).
    bool startUp();
    // The start-up has shown the window already, so that its messages stand over it.
    void showAsMainWindow() { show(); }

    StockLengthEditor& editor() { return m_editor; }
    RowBox* rowBox(int row, RowField field) const;

signals:
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTitleAndColumn();
    void buildRowTable();
    void buildButtons();
    void applyTabOrder();
    // The focus handling of the row boxes: the box that had the focus leaves it, the new one enters it.
    void followFocus(QWidget* now);

    // EditorView
    void showRowText(int row, RowField field, const QString& text) override;
    void focusRowBox(int row, RowField field) override;
    void highlightRowBox(int row, RowField field) override;
    void showGuidance(const QString& text) override;
    void showRowTable(bool visible) override;
    void setTableColour(const QColor& colour) override;
    void showBorder(int border, bool set) override;
    void showGroups(const DiameterGroups& groups) override;
    void setGroupCaptionColour(int group, const QColor& colour) override;
    void focusGroupButton(int group) override;
    void showChosenDiameters(const DiameterFlags& chosen) override;
    void setBlinking(bool running) override;
    void setRegisterEnabled(bool enabled) override;
    void focusRegisterButton() override;
    void endProgram() override;

    StockLengthEditor m_editor;
    Panel3D* m_title = nullptr;
    DiameterColumn* m_column = nullptr;
    QWidget* m_base = nullptr;
    QWidget* m_table = nullptr;
    std::array<std::array<RowBox*, 3>, RowCapacity + 1> m_boxes {}; // [row][field], row 1..60
    QPushButton* m_insert = nullptr;
    QPushButton* m_delete = nullptr;
    Panel3D* m_message = nullptr;
    Panel3D* m_command = nullptr;
    QPushButton* m_register = nullptr;
    QPushButton* m_back = nullptr;
    QTimer* m_timer = nullptr;
    KeyPreview* m_keys = nullptr;
    QPointer<RowBox> m_focusedBox;
    bool m_ending = false;
    bool m_closing = false;
};

} // namespace krm::stocklength
