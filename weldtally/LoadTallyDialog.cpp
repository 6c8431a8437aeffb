/*
 * Builds the load dialog's widgets at fixed twip positions and passes its actions to
 * LoadTallyFlow, which owns the list of saved tallies and does the load itself. The caller runs
 * prepare() first, and only a true result means there is a list to show. load() acts on the flow's
 * outcome: a loaded tally accepts the dialog, a removed name rebuilds the list from the flow, and
 * any other outcome leaves the dialog open as it is. F1 and Esc reach onKey through a KeyPreview.
 */
#include "weldtally/LoadTallyDialog.h"

#include "forms/KeyPreview.h"
#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"

#include <QListWidget>
#include <QPushButton>

namespace krm::weldtally {

LoadTallyDialog::LoadTallyDialog(TallySession& session, MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent)
    , m_flow(session, boxes)
{
    setObjectName(QStringLiteral("LoadFiles"));
    setWindowTitle(QStringLiteral("ファイルの読込"));
    setModal(true);
    setFixedSize(twipsToPixels(10110), twipsToPixels(4275));
    const QFont font = windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 12);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setFont(font);
    m_list->setGeometry(twipsRect(120, 240, 9855, 3180));
    m_loadButton = new QPushButton(QStringLiteral("読込(Ｆ１)"), this);
    m_loadButton->setObjectName(QStringLiteral("LoadButton"));
    m_loadButton->setGeometry(twipsRect(8160, 3600, 1455, 495));
    m_loadButton->setDefault(true);
    m_exitButton = new QPushButton(QStringLiteral("中止(ESC)"), this);
    m_exitButton->setObjectName(QStringLiteral("ExitButton"));
    m_exitButton->setGeometry(twipsRect(6360, 3600, 1455, 495));
    for (QPushButton* button : { m_loadButton, m_exitButton })
        button->setFont(font);
    setTabOrder(m_list, m_loadButton);
    setTabOrder(m_loadButton, m_exitButton);

    // A double click and the load button both go to load(), which acts on whichever row is
    // current.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &LoadTallyDialog::load);
    connect(m_loadButton, &QPushButton::clicked, this, &LoadTallyDialog::load);
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    m_keys = new KeyPreview(this, [this](int key, Qt::KeyboardModifiers) { return onKey(key); });
}

LoadTallyDialog::~LoadTallyDialog() = default;

bool LoadTallyDialog::prepare()
{
    if (!m_flow.fill())
        return false;
    showList();
    return true;
}

void LoadTallyDialog::load()
{
    // currentRow() is -1 when no row is current; the flow turns that, like an empty list, into
    // NoEntry, so nothing happens.
    switch (m_flow.load(m_list->currentRow())) {
    case LoadTallyFlow::Outcome::Loaded:
        accept();
        break;
    case LoadTallyFlow::Outcome::NameRemoved:
        // The flow has already dropped the entry. Rebuilding the widget from the flow's list keeps
        // its rows and the flow's indices in step, so the next currentRow() names the right tally.
        showList();
        break;
    case LoadTallyFlow::Outcome::Kept:
    case LoadTallyFlow::Outcome::NoEntry:
        break;
    }
}

void LoadTallyDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is centred over its parent when it has one; without a parent, the window system's
    // placement stands.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    m_list->setFocus(Qt::OtherFocusReason);
}

void LoadTallyDialog::showList()
{
    m_list->clear();
    m_list->addItems(m_flow.list().names());
    // On an empty list this is setCurrentRow(-1), which leaves no row current, so a load then
    // gives NoEntry.
    m_list->setCurrentRow(m_list->count() - 1);
}

bool LoadTallyDialog::onKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F1:
        load();
        return true;
    default:
        return false;
    }
}

} // namespace krm::weldtally
