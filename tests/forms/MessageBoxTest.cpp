#include "forms/QtEventPump.h"
#include "forms/QtMessageBoxes.h"
#include "forms/UiMetrics.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace krm {
namespace {

// Runs action on the box once it is up (the box runs its own event loop).
void whenBoxShows(std::function<void(QMessageBox*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(box);
        }
    });
    timer->start();
}

TEST(QtMessageBoxes, YesAndNoKeysPressTheJapaneseButtons)
{
    QtMessageBoxes boxes;
    struct Case {
        Qt::Key key;
        MsgAnswer answer;
    };
    for (const Case& c : { Case { Qt::Key_Y, MsgAnswer::Yes }, Case { Qt::Key_N, MsgAnswer::No } }) {
        QStringList buttonTexts;
        QString text;
        QString title;
        whenBoxShows([&](QMessageBox* box) {
            for (QAbstractButton* button : box->buttons())
                buttonTexts << button->text();
            text = box->text();
            title = box->windowTitle();
            QTest::keyClick(box, c.key);
        });
        EXPECT_EQ(
            c.answer, boxes.ask(QStringLiteral("一行目\r二行目"), MsgButtons::YesNo, MsgIcon::Information, QString()));
        EXPECT_TRUE(buttonTexts.contains(QStringLiteral("はい(&Y)")));
        EXPECT_TRUE(buttonTexts.contains(QStringLiteral("いいえ(&N)")));
        EXPECT_EQ(QStringLiteral("一行目\n二行目"), text);
        EXPECT_EQ(QString(), title); // an empty title stays empty
    }
}

TEST(QtMessageBoxes, BoxWithoutATitleShowsTheProgramsTitleAndPlainText)
{
    QCoreApplication::setApplicationName(QStringLiteral("QVBACKUP"));
    QtMessageBoxes boxes;
    QString title;
    Qt::TextFormat format = Qt::AutoText;
    whenBoxShows([&](QMessageBox* box) {
        title = box->windowTitle();
        format = box->textFormat();
        QTest::keyClick(box, Qt::Key_Return);
    });
    boxes.inform(QStringLiteral("<b>バックアップ完了</b>"));
    EXPECT_EQ(QStringLiteral("QVBACKUP"), title);
    EXPECT_EQ(Qt::PlainText, format);
}

TEST(QtMessageBoxes, ButtonsStandInTheWindowsOrderAndAnEmptyTitleStaysEmpty)
{
    QtMessageBoxes boxes;
    struct Case {
        MsgButtons buttons;
        QStringList order;
    };
    const Case cases[] = {
        { MsgButtons::OkCancel, { "OK", "キャンセル" } },
        { MsgButtons::YesNo, { "はい(&Y)", "いいえ(&N)" } },
        { MsgButtons::CancelTryContinue, { "キャンセル", "再試行(&T)", "続行(&C)" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.buttons));
        QStringList leftToRight;
        QString shownTitle;
        whenBoxShows([&](QMessageBox* box) {
            QList<QAbstractButton*> buttons = box->buttons();
            std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
                return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
            });
            for (QAbstractButton* button : buttons)
                leftToRight << button->text();
            shownTitle = box->windowHandle()->title();
            QTest::keyClick(box, Qt::Key_Escape);
            if (box->isVisible())
                box->done(0);
        });
        (void)boxes.ask(QStringLiteral("q"), c.buttons, MsgIcon::None, QString()); // the buttons' order is checked
        EXPECT_EQ(c.order, leftToRight);
        // The window system would show the program's name for an empty caption.
        EXPECT_EQ(QStringLiteral(" "), shownTitle);
    }
}

TEST(QtMessageBoxes, DefaultAndEscapeButtons)
{
    QtMessageBoxes boxes;
    whenBoxShows([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(MsgAnswer::No, boxes.ask(QStringLiteral("q"), MsgButtons::YesNo, MsgIcon::Question, QString(), 1));
    whenBoxShows([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(MsgAnswer::Cancel, boxes.ask(QStringLiteral("q"), MsgButtons::OkCancel));
    whenBoxShows([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(MsgAnswer::Cancel,
        boxes.ask(QStringLiteral("q"), MsgButtons::CancelTryContinue, MsgIcon::Information, QString()));
}

TEST(EventPump, KeepsUserInputOutWhileAStepRuns)
{
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    {
        QtEventPump pump;
        QTest::keyClick(&edit, Qt::Key_A);
        pump.pump();
        EXPECT_EQ(QString(), edit.text());
    }
    QTest::keyClick(&edit, Qt::Key_B);
    EXPECT_EQ(QStringLiteral("b"), edit.text());
}

TEST(EventPump, AWindowMadeDuringTheStepTakesItsInput)
{
    QLineEdit own;
    own.show();
    QtEventPump pump;
    QLineEdit box; // stands for a box the step shows
    box.show();
    QTest::keyClick(&own, Qt::Key_A);
    QTest::keyClick(&box, Qt::Key_B);
    pump.pump();
    EXPECT_EQ(QString(), own.text());
    EXPECT_EQ(QStringLiteral("b"), box.text());
}

TEST(UiMetrics, FifteenTwipsArePixelAndFontsAreSubstituted)
{
    EXPECT_EQ(1018, twipsToPixels(15270));
    EXPECT_EQ(QRect(16, 0, 1025, 70), twipsRect(240, 0, 15375, 1050));
    installFontSubstitutions();
    EXPECT_EQ(QStringLiteral("ipapgothic"), QFont::substitute(QStringLiteral("ＭＳ Ｐゴシック")).toLower());
    EXPECT_EQ(QStringLiteral("ipagothic"), QFont::substitute(QStringLiteral("MS ゴシック")).toLower());
    const QFontInfo info(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 14.25, true));
    EXPECT_EQ(QStringLiteral("IPAPGothic"), info.family());
}

} // namespace
} // namespace krm
