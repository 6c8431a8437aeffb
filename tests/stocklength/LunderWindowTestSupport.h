#pragma once
// What the offscreen tests of the window Lunder share: the window started on the test's drive tree, its boxes
// by row, and keys typed into whatever has the focus.

#include "forms/QtEventPump.h"
#include "stocklength/LunderWindow.h"
#include "stocklength/RowBox.h"
#include "tests/stocklength/StockLengthTestSupport.h"
#include "tests/support/TestServices.h"
#include "tests/support/WindowTestSupport.h"

#include <QApplication>
#include <QPushButton>

#include <memory>

namespace krm::stocklength::test {

inline const QString SampleMessage = QStringLiteral("サンプルの取合せデータを生成します。　　\r\r"
                                                    "表示された「太さ」の選択や切寸法・定尺を上書きして、\r\r"
                                                    "本データにして下さい。\r\r\r"
                                                    "(サンプルは、１グループに登録されます。)");
inline const QString UnsavedQuestion
    = QStringLiteral("取合せが変更されましたが、『登録』処理がなされていません。\r\r『登録』処理を行いますか？");
inline const QString ExitQuestion = QStringLiteral("終了してもいいですか？");
inline const QString NotRegistered = QStringLiteral("登録が出来ませんでした。");
inline const QString FirstStartMissing
    = QStringLiteral("切寸法の「から」の値が、入力されていません。\r\r１行目の「から」の値を入力して下さい。");
inline const QString FirstStartInvalid
    = QStringLiteral("切寸法の「から」の値は、1以上の整数でなくてはなりません。\r\r修正して下さい。");
inline const QString StockMissing = QStringLiteral("定尺が、入力されていません。\r\r");

class LunderWindowTest : public StockLengthTest {
protected:
    std::unique_ptr<LunderWindow> started(bool expectWindow = true)
    {
        auto window = std::make_unique<LunderWindow>(testing::windowServices(boxes));
        EXPECT_EQ(expectWindow, window->startUp());
        if (expectWindow)
            testing::showAndActivate(window.get());
        return window;
    }

    // The window on the sample rows of a first start: group 1 (D10-D19) chosen with its 35 rows.
    std::unique_ptr<LunderWindow> startedOnSamples()
    {
        boxes.expect(SampleMessage);
        return started();
    }

    static RowBox* box(LunderWindow& window, int row, RowField field) { return window.rowBox(row, field); }
    static QString text(LunderWindow& window, int row, RowField field) { return box(window, row, field)->text(); }
    static RowTexts row(LunderWindow& window, int row)
    {
        return { text(window, row, RowField::Start), text(window, row, RowField::End),
            text(window, row, RowField::Stock) };
    }

    // Puts the focus into a box as a click would.
    static void click(LunderWindow& window, int row, RowField field)
    {
        box(window, row, field)->setFocus(Qt::MouseFocusReason);
    }

    // Types into the focused control; '\n' is Enter.
    static void type(const QString& keys)
    {
        for (const QChar key : keys) {
            if (key == QLatin1Char('\n'))
                testing::pressKey(Qt::Key_Return);
            else
                testing::typeText(QString(key));
        }
    }

    static QPushButton* button(LunderWindow& window, const QString& name)
    {
        return testing::child<QPushButton>(&window, name);
    }
};

} // namespace krm::stocklength::test
