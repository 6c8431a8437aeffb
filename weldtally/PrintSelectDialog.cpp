/*
 * Builds the print dialog at fixed twip positions and hands the chosen options to the print
 * callback that the caller supplies. The two report kinds share one QButtonGroup, and the two
 * calendar options sit inside the 暦形式 group box. printChosen() calls the callback directly and
 * accepts only after the callback returns, so the dialog is open for the whole print. All defaults
 * are set in the constructor, so each new dialog starts from the same choices. Esc is the only key
 * taken, and it only rejects.
 */
#include "weldtally/PrintSelectDialog.h"

#include "forms/CommandButton.h"
#include "forms/KeyPreview.h"
#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

namespace krm::weldtally {

PrintSelectDialog::PrintSelectDialog(std::function<void(const PrintChoices&)> print, QWidget* parent)
    : QDialog(parent)
    , m_print(std::move(print))
{
    setObjectName(QStringLiteral("PrintSelect"));
    setWindowTitle(QStringLiteral("印刷形式の選択"));
    // ApplicationModal blocks input to every other window of the application while the dialog is
    // shown.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(twipsToPixels(3855), twipsToPixels(2205));
    const QFont font = windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 12);
    // The calendar frame and its two options use this larger font; every other control uses the
    // 12-point one.
    const QFont calendarFont = windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 14.25);

    m_printButton = new CommandButton(QStringLiteral("印刷"), this);
    m_printButton->setObjectName(QStringLiteral("PrintButton"));
    m_printButton->setGeometry(twipsRect(2520, 1560, 1095, 495));
    m_printButton->setDefault(true);
    m_floorAndPart = new QRadioButton(QStringLiteral("階・部位別印刷"), this);
    m_floorAndPart->setObjectName(QStringLiteral("Opt0"));
    m_floorAndPart->setGeometry(twipsRect(240, 120, 1935, 375));
    m_floor = new QRadioButton(QStringLiteral("階別印刷"), this);
    m_floor->setObjectName(QStringLiteral("Opt1"));
    m_floor->setGeometry(twipsRect(240, 840, 1575, 375));
    // The explicit group makes the two kind options exclusive of each other. The calendar options
    // are exclusive among themselves because they share the group box as their parent.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_floorAndPart);
    kinds->addButton(m_floor);
    m_floorAndPart->setChecked(true);
    // 階・部位別印刷 fills its width: the gap after the indicator is the narrow one of the Windows control.
    for (QRadioButton* option : { m_floorAndPart, m_floor })
        option->setStyleSheet(QStringLiteral("QRadioButton { spacing: 1px; }"));
    m_memos = new QCheckBox(QStringLiteral("メモを印字"), this);
    m_memos->setObjectName(QStringLiteral("chkMemo"));
    m_memos->setGeometry(twipsRect(240, 1560, 1455, 375));
    m_memos->setChecked(true);
    for (QWidget* widget : std::initializer_list<QWidget*> { m_printButton, m_floorAndPart, m_floor, m_memos })
        widget->setFont(font);

    auto* calendar = new QGroupBox(QStringLiteral("暦形式"), this);
    calendar->setObjectName(QStringLiteral("CalSel"));
    calendar->setGeometry(twipsRect(2400, 120, 1335, 1335));
    calendar->setFont(calendarFont);
    m_japanese = new QRadioButton(QStringLiteral("和暦"), calendar);
    m_japanese->setObjectName(QStringLiteral("Wareki"));
    // 和暦 sits below 西暦 (top 840 against 360 twips inside the frame), so 西暦 is the upper option and
    // also the default.
    m_japanese->setGeometry(twipsRect(240, 840, 975, 375));
    m_western = new QRadioButton(QStringLiteral("西暦"), calendar);
    m_western->setObjectName(QStringLiteral("Seireki"));
    m_western->setGeometry(twipsRect(240, 360, 975, 375));
    m_western->setChecked(true);
    for (QRadioButton* option : { m_japanese, m_western })
        option->setFont(calendarFont);

    // The tab order starts at the print button, which showEvent also focuses.
    setTabOrder(m_printButton, m_floorAndPart);
    setTabOrder(m_floorAndPart, m_floor);
    setTabOrder(m_floor, m_memos);
    setTabOrder(m_memos, m_japanese);
    setTabOrder(m_japanese, m_western);
    connect(m_printButton, &QPushButton::clicked, this, &PrintSelectDialog::printChosen);
    // Any other key returns false and reaches the focused widget as usual.
    m_keys = new KeyPreview(this, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Escape)
            return false;
        reject();
        return true;
    });
}

PrintSelectDialog::~PrintSelectDialog() = default;

PrintChoices PrintSelectDialog::choices() const
{
    // Each pair holds exactly two options, so an unchecked 階・部位別印刷 means Floor and an unchecked 西暦
    // means Japanese.
    return { m_floorAndPart->isChecked() ? WeldReportKind::FloorAndPart : WeldReportKind::Floor,
        m_western->isChecked() ? ReportCalendar::Western : ReportCalendar::Japanese, m_memos->isChecked() };
}

void PrintSelectDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centerForm(this);
    // With the focus on the default print button, Enter prints at once.
    m_printButton->setFocus(Qt::OtherFocusReason);
}

void PrintSelectDialog::printChosen()
{
    // The dialog stays open while the list prints: the list reads its choices.
    m_print(choices());
    accept();
}

} // namespace krm::weldtally
