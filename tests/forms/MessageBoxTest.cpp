/*
 * Tests the Qt message boxes, the event pump and the twip and font helpers. ask and inform block
 * in the box's own modal loop, so each box test first arms whenBoxShows, which inspects and
 * answers the box from inside that loop, and reads the results only once the call returns. The box
 * tests check the button texts and their left-to-right order, titles, plain text, the default and
 * escape answers, and that label lines break only at word ends. The pump tests check that input
 * reaches only windows made while a pump lives.
 */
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
#include <QTextLayout>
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
    // The timer has no parent and deletes itself later, once it has found the box; it polls every
    // 10 ms because the ticks are served by the box's modal loop while ask or inform is blocked.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // Until the box is up there is no active modal widget, so the tick does nothing.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, so the action runs only once even if it processes
            // events.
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
            // Y and N reach the buttons through their mnemonics (&Y, &N).
            QTest::keyClick(box, c.key);
        });
        EXPECT_EQ(
            c.answer, boxes.ask(QStringLiteral("一行目\r二行目"), MsgButtons::YesNo, MsgIcon::Information, QString()));
        EXPECT_TRUE(buttonTexts.contains(QStringLiteral("はい(&Y)")));
        EXPECT_TRUE(buttonTexts.contains(QStringLiteral("いいえ(&N)")));
        // The \r between the lines given to ask comes out as \n in the box's text.
        EXPECT_EQ(QStringLiteral("一行目\n二行目"), text);
        EXPECT_EQ(QString(), title); // an empty title stays empty
    }
}

TEST(QtMessageBoxes, BoxWithoutATitleShowsTheProgramsTitleAndPlainText)
{
    // The application name is set for the whole process, so it stays set for the tests after this
    // one.
    QCoreApplication::setApplicationName(QStringLiteral("QVBACKUP"));
    QtMessageBoxes boxes;
    QString title;
    Qt::TextFormat format = Qt::AutoText;
    whenBoxShows([&](QMessageBox* box) {
        title = box->windowTitle();
        format = box->textFormat();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Markup is passed on purpose: a plain-text box shows the tags as they are.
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
            // buttons() need not follow the layout, so they are sorted by their x position in the
            // box's coordinates.
            std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
                return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
            });
            for (QAbstractButton* button : buttons)
                leftToRight << button->text();
            // The title is read from the QWindow, as the window system gets it: a single space
            // stands in for an empty caption.
            shownTitle = box->windowHandle()->title();
            QTest::keyClick(box, Qt::Key_Escape);
            // When Escape has left the box open, done(0) closes it, so ask returns and the next
            // case can run.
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
    // Return presses the default button: with 1 as the last argument that is No, the second button
    // of YesNo.
    EXPECT_EQ(MsgAnswer::No, boxes.ask(QStringLiteral("q"), MsgButtons::YesNo, MsgIcon::Question, QString(), 1));
    whenBoxShows([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(MsgAnswer::Cancel, boxes.ask(QStringLiteral("q"), MsgButtons::OkCancel));
    whenBoxShows([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    // Without a default button given, Return answers Cancel, the first of the three buttons.
    EXPECT_EQ(MsgAnswer::Cancel,
        boxes.ask(QStringLiteral("q"), MsgButtons::CancelTryContinue, MsgIcon::Information, QString()));
}

// One line as the label lays it out: its text, its natural width in pixels, and whether a
// paragraph ends with it.
struct DrawnLine {
    QString text; // without the line end the box put in
    qreal width;
    bool endsParagraph;
};

// The lines of a shown box's label as the label draws them: its text laid out in its font and width, paragraph by
// paragraph.
std::vector<DrawnLine> drawnLines(const QLabel& label)
{
    std::vector<DrawnLine> lines;
    // The box's text holds \n between paragraphs; each is laid out on its own, as the label does.
    for (const QString& paragraph : label.text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label.font());
        QTextOption option;
        // Without word wrap each paragraph lays out as one line.
        option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Each line is as wide as the label's contents, so the layout breaks where the label
            // would.
            line.setLineWidth(label.contentsRect().width());
            lines.push_back({ paragraph.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator),
                line.naturalTextWidth(), false });
        }
        layout.endLayout();
        // Marks the last line of the paragraph, the one the \r is put back after when the text is
        // rebuilt.
        lines.back().endsParagraph = true;
    }
    return lines;
}

TEST(QtMessageBoxes, LinesEndAtTheEndsOfWords)
{
    QtMessageBoxes boxes;
    struct Case {
        QString text;
        bool oneWord; // no end of a word to break at
    };
    const Case cases[] = {
        { QStringLiteral("最後の行（６０行目）に取合せが入力されていますので、行を挿入できません。\r\r"
                         "６０行目を削除してから挿入して下さい。"),
            false },
        { QStringLiteral("３グループは、まだ登録されていません。\r\r"
                         "『登録(F1)』をクリックすると、画面に表示されている取合せが登録されます。"),
            false },
        { QStringLiteral("データベースのオープンエラー：データベースの形式を認識できません。\r\r"
                         "(Data Source=\\KRM\\DATA\\ZRTeijyaku.mdb)"),
            false },
        { QStringLiteral("データベースの生成エラー：パスが正しくありません。\r\r(\\KRM\\DATA\\ZRTeijyaku.mdb)"),
            false },
        { QStringLiteral("エラー番号＝3027 データベースまたはオブジェクトが読み取り専用のため、更新できません。"
                         "他のプログラムが使用中でないか確かめて下さい。"),
            false },
        { QString(60, u'あ'), true },
    };
    // Counts the lines that end inside a paragraph, summed over all cases.
    int broken = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        std::vector<DrawnLine> lines;
        int labelWidth = 0;
        whenBoxShows([&](QMessageBox* box) {
            // qt_msgbox_label is the object name of the box's text label.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(nullptr, label);
            lines = drawnLines(*label);
            labelWidth = label->contentsRect().width();
            QTest::keyClick(box, Qt::Key_Return);
        });
        boxes.ask(c.text, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("データベース・エラー"));
        ASSERT_FALSE(lines.empty());

        QStringList described;
        QString shown;
        for (const DrawnLine& line : lines) {
            described << QStringLiteral("[%1] %2 px").arg(line.text).arg(line.width);
            // Puts back a \r after each paragraph: "a\r\rb" lays out as "a", "" and "b" and
            // rebuilds to "a\r\rb\r".
            shown += line.text + (line.endsParagraph ? QStringLiteral("\r") : QString());
        }
        SCOPED_TRACE(described.join(u'\n').toStdString());
        // Nothing lost or added but the line ends, and nothing cut off at the label's edge.
        EXPECT_EQ(c.text + u'\r', shown);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].width, labelWidth) << "cut off: " << lines[i].text.toStdString();
            // A paragraph's last line always ends it, so lines[i + 1] exists for every line
            // checked below; a text of one word has no place to break.
            if (lines[i].endsParagraph || c.oneWord)
                continue;
            ++broken;
            // A line ends after a blank or a mark that ends a word, or before an opening bracket.
            const QString& line = lines[i].text;
            EXPECT_TRUE(line.back().isSpace() || QStringView(u"、。：").contains(line.back())
                || lines[i + 1].text.startsWith(u'（'))
                << "a word broken after: " << line.toStdString();
        }
    }
    // The texts are long enough for the box to break them at all.
    EXPECT_GE(broken, 3);
}

TEST(EventPump, KeepsUserInputOutWhileAStepRuns)
{
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    {
        // The pump is made after the edit already has the focus; while it lives, the A typed into
        // the edit never reaches it.
        QtEventPump pump;
        QTest::keyClick(&edit, Qt::Key_A);
        pump.pump();
        EXPECT_EQ(QString(), edit.text());
    }
    QTest::keyClick(&edit, Qt::Key_B);
    // Once the pump is gone, keys reach the edit again.
    EXPECT_EQ(QStringLiteral("b"), edit.text());
}

TEST(EventPump, AWindowMadeDuringTheStepTakesItsInput)
{
    QLineEdit own;
    own.show();
    QtEventPump pump;
    // Made after the pump, so unlike own it takes the keys typed into it while the pump runs.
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
    // Fifteen twips to a pixel: 15270 / 15 = 1018.
    EXPECT_EQ(1018, twipsToPixels(15270));
    // Each value is divided by 15: 240 → 16, 0 → 0, 15375 → 1025, 1050 → 70.
    EXPECT_EQ(QRect(16, 0, 1025, 70), twipsRect(240, 0, 15375, 1050));
    // The substitutions must be installed before QFont::substitute is asked for the Windows names.
    installFontSubstitutions();
    EXPECT_EQ(QStringLiteral("ipapgothic"), QFont::substitute(QStringLiteral("ＭＳ Ｐゴシック")).toLower());
    EXPECT_EQ(QStringLiteral("ipagothic"), QFont::substitute(QStringLiteral("MS ゴシック")).toLower());
    // QFontInfo reports the family actually matched, so the Windows name must resolve to an
    // installed IPA font.
    const QFontInfo info(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 14.25, true));
    EXPECT_EQ(QStringLiteral("IPAPGothic"), info.family());
}

} // namespace
} // namespace krm
