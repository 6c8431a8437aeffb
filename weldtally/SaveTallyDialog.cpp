/*
 * Builds the save dialog and implements SaveTallyView for SaveTallyFlow, which reads the saved
 * names on construction and does the checks, the questions and the write. The layout depends on
 * the flow's entries: without saved tallies the list is hidden, the name box moves up into the
 * list's place and the dialog is shorter. The memo lines come in at construction and are passed to
 * the flow on each save; SaveMemoChk at that moment decides whether they are written. save()
 * accepts only when the flow reports a stored tally, so a refused name, a No or a database error
 * keeps the dialog open.
 */
#include "weldtally/SaveTallyDialog.h"

#include "weldtally/TallyNameBox.h"

#include "forms/KeyPreview.h"
#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace krm::weldtally {

SaveTallyDialog::SaveTallyDialog(
    TallySession& session, MessageBoxes& boxes, const Clock& clock, MemoLines memos, QWidget* parent)
    : QDialog(parent)
    , m_flow(session, boxes, clock)
    , m_memos(std::move(memos))
{
    setObjectName(QStringLiteral("SaveFiles"));
    setWindowTitle(QStringLiteral("保存"));
    setModal(true);
    const QFont font = windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 12);
    m_nameLabel = makeLabel(this, QStringLiteral("名前を入力してください"), 12, Qt::black, false);
    m_nameLabel->setObjectName(QStringLiteral("NameLabel"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setFont(font);
    m_name = new TallyNameBox(boxes, this);
    m_name->setObjectName(QStringLiteral("SaveNameText"));
    m_name->setFont(font);
    m_saveMemos = new QCheckBox(QStringLiteral("メモを保存"), this);
    m_saveMemos->setObjectName(QStringLiteral("SaveMemoChk"));
    m_saveMemos->setChecked(true);
    m_saveButton = new QPushButton(QStringLiteral("保存（F1）"), this);
    m_saveButton->setObjectName(QStringLiteral("SaveButton"));
    m_saveButton->setDefault(true);
    m_quitButton = new QPushButton(QStringLiteral("終了（ESC）"), this);
    m_quitButton->setObjectName(QStringLiteral("QuitButoon"));
    for (QWidget* widget : std::initializer_list<QWidget*> { m_saveMemos, m_saveButton, m_quitButton })
        widget->setFont(font);

    // The list is left out only when nothing is saved yet; then no name can clash and no double
    // click is possible.
    const bool compact = m_flow.entries().empty();
    // The row of the checkbox and buttons in twips: 4320 below the list and the name box, 1300 in
    // the compact layout.
    double buttonTop = 4320;
    if (compact) {
        m_list->hide();
        m_name->setGeometry(twipsRect(240, 600, 9375, 495));
        buttonTop = 1300;
        setFixedSize(twipsToPixels(10380), twipsToPixels(3000));
    } else {
        for (const SavedTallyEntry& entry : m_flow.entries())
            m_list->addItem(entry.name);
        m_list->setGeometry(twipsRect(240, 600, 9375, 2700));
        m_name->setGeometry(twipsRect(240, 3600, 9375, 495));
        setFixedSize(twipsToPixels(10380), twipsToPixels(5010));
    }
    m_nameLabel->move(twipsToPixels(240), twipsToPixels(240));
    m_saveMemos->setGeometry(twipsRect(360, buttonTop, 1695, 495));
    m_saveButton->setGeometry(twipsRect(5520, buttonTop, 1455, 495));
    m_quitButton->setGeometry(twipsRect(7680, buttonTop, 1455, 495));
    // The proposed name comes from the clock when the dialog is built; the save reads the clock
    // again for its stamps.
    m_name->setText(m_flow.proposedName());
    setTabOrder(m_name, m_saveMemos);
    setTabOrder(m_saveMemos, m_saveButton);
    setTabOrder(m_saveButton, m_quitButton);

    // Copying a listed name into the name box is how an existing tally gets chosen for
    // overwriting; the flow then asks about it.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { m_name->setText(item->text()); });
    // A click in the name box drops the list selection.
    connect(m_name, &TallyNameBox::clicked, this, &SaveTallyDialog::clearListSelection);
    connect(m_saveButton, &QPushButton::clicked, this, &SaveTallyDialog::save);
    connect(m_quitButton, &QPushButton::clicked, this, &QDialog::reject);
    m_keys = new KeyPreview(this, [this](int key, Qt::KeyboardModifiers) { return onKey(key); });
}

SaveTallyDialog::~SaveTallyDialog() = default;

void SaveTallyDialog::save()
{
    if (m_flow.save(*this, m_memos))
        accept();
}

void SaveTallyDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // The whole proposed name is selected, so the first key typed replaces it.
    focusName(true);
}

QString SaveTallyDialog::nameText() const
{
    return m_name->text();
}

void SaveTallyDialog::setNameText(const QString& text)
{
    m_name->setText(text);
}

void SaveTallyDialog::focusName(bool selectAll)
{
    // With false the caret stays and nothing is selected, which the flow uses after a refusal so
    // that the user edits or retypes.
    m_name->setFocus(Qt::OtherFocusReason);
    if (selectAll)
        m_name->selectAll();
    else
        m_name->deselect();
}

void SaveTallyDialog::clearListSelection()
{
    m_list->clearSelection();
}

bool SaveTallyDialog::memosChecked() const
{
    return m_saveMemos->isChecked();
}

bool SaveTallyDialog::onKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
    // F3 closes the dialog as Esc does; neither saves anything.
    case Qt::Key_F3:
        reject();
        return true;
    case Qt::Key_F1:
        save();
        return true;
    default:
        return false;
    }
}

} // namespace krm::weldtally
