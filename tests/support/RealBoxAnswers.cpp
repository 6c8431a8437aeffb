#include "tests/support/RealBoxAnswers.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace krm::testing {

RealBoxAnswers::RealBoxAnswers()
    : m_timer(new QTimer)
{
    m_timer->setInterval(10);
    QObject::connect(m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer->start();
}

RealBoxAnswers::~RealBoxAnswers()
{
    delete m_timer;
    for (const Expected& left : m_queue)
        ADD_FAILURE() << "no box showed: " << left.fragment.toStdString();
}

RealBoxAnswers& RealBoxAnswers::answer(const QString& fragment, Qt::Key key)
{
    m_queue.push_back({ fragment, key });
    return *this;
}

void RealBoxAnswers::poll()
{
    QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // The text as the program gave it: without the line ends the box put in at words.
    const QString text = box->text().remove(QChar::LineSeparator);
    if (box == m_lastBox) {
        // Mnemonic keys click with a short animation; a box still up long after its key did not take it.
        if (m_sinceAnswer.elapsed() > 3000) {
            ADD_FAILURE() << "the box did not take the key: " << text.toStdString();
            box->done(0);
        }
        return;
    }
    if (m_queue.empty() || !text.contains(m_queue.front().fragment)) {
        ADD_FAILURE() << "unexpected box: " << text.toStdString()
                      << (m_queue.empty() ? std::string() : "\n  expected: " + m_queue.front().fragment.toStdString());
        box->done(0);
        return;
    }
    const Expected next = m_queue.front();
    m_queue.pop_front();
    m_answered << text;
    if (beforeAnswer)
        beforeAnswer(text);
    m_lastBox = box;
    m_sinceAnswer.start();
    // The key goes where the keyboard sends it: the box's focus widget, else the box.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == box ? focus : box, next.key);
}

} // namespace krm::testing
