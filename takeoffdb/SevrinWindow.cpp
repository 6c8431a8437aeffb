/*
 * Builds the set-selector dialog and connects it to SpecificationSelector. The constructor lays
 * out the frame with six hidden option buttons and the OK button. startUp loads the selector and
 * shows one button per named set. OK, or any other close, ends the program through endProgram. The
 * busy callback passed to the selector drives m_busy, so the hourglass follows the selector's
 * steps.
 */
#include "takeoffdb/SevrinWindow.h"

#include "forms/CommandButton.h"
#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QRadioButton>

namespace krm::takeoffdb {

SevrinWindow::SevrinWindow(Services services, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_selector(services.boxes, [this](bool busy) { m_busy.set(busy); })
{
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("現場別標準仕様書の選択"));
    setFixedSize(twipsToPixels(5280), twipsToPixels(5340));
    const QFont font = windowsFont(QStringLiteral("ＭＳ ゴシック"), 12);

    m_frame = new QGroupBox(QStringLiteral("仕様書"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setFont(font);
    m_frame->setGeometry(twipsRect(240, 330, 3135, 4185));
    // Buttons start hidden; startUp reveals only those whose set has a name.
    for (int n = 0; n < 6; ++n) {
        auto* option = new QRadioButton(m_frame);
        option->setObjectName(QStringLiteral("Option1_%1").arg(n));
        option->setFont(font);
        // Each button sits 630 twips below the one before it, so button n = 2 starts at 450 + 1260
        // = 1710.
        option->setGeometry(twipsRect(450, 450 + 630 * n, 1785, 375));
        option->hide();
        m_options[static_cast<size_t>(n)] = option;
    }

    m_okButton = new CommandButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setGeometry(twipsRect(3690, 240, 1215, 375));
    connect(m_okButton, &QPushButton::clicked, this, &SevrinWindow::confirm);

    // Tab moves through the six options in order, then to OK.
    for (int n = 0; n < 5; ++n)
        setTabOrder(m_options[static_cast<size_t>(n)], m_options[static_cast<size_t>(n) + 1]);
    setTabOrder(m_options[5], m_okButton);
}

bool SevrinWindow::startUp()
{
    if (!m_selector.load())
        return false;
    // What the activate handler shows: a button for each named set.
    const std::array<QString, 6>& names = m_selector.setNames();
    for (size_t i = 0; i < names.size(); ++i) {
        m_options[i]->setText(names[i]);
        m_options[i]->setVisible(!names[i].isEmpty());
    }
    const int preselected = m_selector.preselectedSet();
    // preselectedSet counts from 1, so set 3 checks m_options[2]; with 0, focus goes to OK
    // instead.
    if (preselected > 0) {
        m_options[static_cast<size_t>(preselected - 1)]->setChecked(true);
        m_options[static_cast<size_t>(preselected - 1)]->setFocus(Qt::OtherFocusReason);
    } else {
        m_okButton->setFocus(Qt::OtherFocusReason);
    }
    centerForm(this);
    return true;
}

int SevrinWindow::selectedSet() const
{
    for (size_t i = 0; i < m_options.size(); ++i) {
        if (m_options[i]->isChecked())
            return static_cast<int>(i) + 1;
    }
    return 0;
}

void SevrinWindow::confirm()
{
    if (m_ended)
        return;
    (void)m_selector.confirm(selectedSet()); // a failure was shown; the program ends either way
    endProgram();
}

void SevrinWindow::endProgram()
{
    if (m_ended)
        return;
    // The flag is set before close() because close() raises closeEvent, which calls endProgram
    // again; that second call returns at once, so ended is emitted only once.
    m_ended = true;
    close();
    emit ended();
}

void SevrinWindow::closeEvent(QCloseEvent* event)
{
    // A close from the title bar comes here without calling confirm, so the program ends without
    // writing.
    event->accept();
    endProgram();
}

} // namespace krm::takeoffdb
