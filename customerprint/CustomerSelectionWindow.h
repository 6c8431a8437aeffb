#pragma once
// HALVPSentaku ("取引先選択"), the window of the label printer: the customers of the customer database in a
// grid, the range boxes, the twelve number boxes for the places of one label sheet, the honorific, the
// guidance line, and the keys: F1 prints the labels and stays, F2 prints the list and ends the program, Esc
// ends it, whichever control has the focus. The window only shows and forwards; the customer picker decides
// what the boxes' keys do and the print runs print.

#include "customerprint/AddressLabelReport.h"
#include "customerprint/CustomerPicker.h"
#include "customerprint/CustomerPrinting.h"
#include "platform/Services.h"
#include "printing/Printers.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableView;

namespace krm {
class KeyPreview;
class MessageBoxes;
class NumberBox;
class ProjectGridModel;
class SettingsStore;
} // namespace krm

namespace krm::customerprint {

class PrintProgressDialog;

class CustomerSelectionWindow final : public QWidget {
    Q_OBJECT
public:
    explicit CustomerSelectionWindow(Services services, QWidget* parent = nullptr);
    ~CustomerSelectionWindow() override;

    // The window's load: the program-wide settings, the window centred, the focus in the start box. It does
    // not fail.
    bool startUp();
    // Shows the window and reads the customers of its grid once it is drawn on the screen: a locked customer
    // database keeps the user waiting (some seconds) in front of the drawn window, not a blank one.
    void showAsMainWindow();
    // The customers of the grid. A customer database that cannot be read is told; the grid then stays empty,
    // and the next print run reads it again.
    void loadCustomers();
    // Closes the window and emits ended() with the program's exit code.
    void endProgram(int exitCode = 0);

    CustomerPrinting& printing() { return *m_printing; }
    const CustomerPicker& picker() const { return m_picker; }

signals:
    void ended(int exitCode);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void layOut();
    NumberBox* makeNumberBox(bool digitsOnly, const QString& objectName, QWidget* parent);
    QPushButton* makeButton(const QString& text, const QString& objectName);

    bool onWindowKey(int key);
    bool onBoxKey(NumberBoxKind kind, int index, NumberBox* box, QKeyEvent* event);
    void onFocusChanged(QWidget* now);
    void showCurrentRow();

    // What every print run does first and last: the buttons disabled for the run, the grid read again when it
    // could not be read before; then the buttons enabled and the focus back where the run found it (on the
    // button that started it), so that Enter prints again.
    void beginRun();
    void endRun();
    void printLabels();
    void printList();
    void showLabelInfo();
    void setPrintButtonsEnabled(bool enabled);

    MessageBoxes& m_boxes;
    const SettingsStore& m_settings;
    Printers m_printers;
    CustomerPicker m_picker;
    std::unique_ptr<CustomerPrinting> m_printing;
    bool m_running = false;
    bool m_customersRead = false;
    QPointer<QWidget> m_focusBeforeRun;

    QTableView* m_grid = nullptr;
    ProjectGridModel* m_model = nullptr;
    NumberBox* m_start = nullptr; // SKYKtxt
    NumberBox* m_end = nullptr; // EKYKtxt
    std::array<NumberBox*, LabelPlaces> m_numbers {}; // KKYKtxt
    QComboBox* m_honorific = nullptr; // KeisyouCMB
    QPushButton* m_labelButton = nullptr; // KYKPrtB
    QPushButton* m_listButton = nullptr; // KYKlstB
    QPushButton* m_exitButton = nullptr; // EscB
    QPushButton* m_infoButton = nullptr; // btnLinfo
    QLabel* m_guidance = nullptr; // MSGB
    PrintProgressDialog* m_progress = nullptr; // PRINTDLG
    KeyPreview* m_keys = nullptr;
    QMetaObject::Connection m_focusWatch;
};

} // namespace krm::customerprint
