#pragma once
// Answers the real message boxes (QtMessageBoxes) of a test by keys, as a user at the keyboard would: each time
// a box becomes the active modal window, its text must contain the next queued fragment, and the queued key
// goes to the box's focus widget (the default button) through the application's event filters. A box nobody
// expected, or one whose text differs, is closed and fails the test; the destructor fails the test
// when queued answers were never used.

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>

#include <Qt>

#include <deque>
#include <functional>

class QMessageBox;
class QTimer;

namespace krm::testing {

class RealBoxAnswers {
public:
    RealBoxAnswers();
    ~RealBoxAnswers();
    RealBoxAnswers(const RealBoxAnswers&) = delete;
    RealBoxAnswers& operator=(const RealBoxAnswers&) = delete;

    RealBoxAnswers& answer(const QString& fragment, Qt::Key key);
    // Runs before each answer, with the box's text (for example to see what the program is doing then).
    std::function<void(const QString& text)> beforeAnswer;

    const QList<QString>& answeredTexts() const { return m_answered; }

private:
    struct Expected {
        QString fragment;
        Qt::Key key;
    };
    void poll();

    std::deque<Expected> m_queue;
    QList<QString> m_answered;
    QTimer* m_timer;
    QPointer<QMessageBox> m_lastBox;
    QElapsedTimer m_sinceAnswer;
};

} // namespace krm::testing
