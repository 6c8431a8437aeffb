/*
 * Builds the modal label information dialog at a fixed size. It places four text labels, the
 * dimensioned sheet drawing on the left and a default back button that accepts the dialog and so
 * ends exec.
 */
#include "customerprint/LabelInfoWindow.h"

#include "customerprint/LabelSheetDrawing.h"
#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"

#include <QLabel>
#include <QPushButton>

namespace krm::customerprint {

// Static list that the constructor joins with newlines into the single label lbl4.
QStringList LabelInfoWindow::sheetLines()
{
    return { QStringLiteral("上下余白が21.2mm"), QStringLiteral("左右余白が18.6mm"),
        QStringLiteral("ラベル１枚のサイズが"), QStringLiteral("86.4mm×42.3mmで"),
        QStringLiteral("１２枚相当のラベルなら"), QStringLiteral("使用できます。") };
}

LabelInfoWindow::LabelInfoWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmLinfo"));
    setWindowTitle(QStringLiteral("適用ラベル情報"));
    setModal(true);
    setFixedSize(twipsToPixels(9000), twipsToPixels(7200));

    struct Text {
        const char* name;
        QString text;
        double points;
        double left, top;
    };
    // Name, text, point size and twip position of each label; only the heading uses 14.25 points.
    const Text texts[] = {
        { "lbl1", QStringLiteral("A4サイズ１２面ラベル"), 14.25, 5160, 360 },
        { "lbl2", QStringLiteral("該当ラベル"), 12, 5160, 1080 },
        { "lbl3", QStringLiteral("A-ONE 28382 他"), 12, 5400, 1500 },
        { "lbl4", sheetLines().join(u'\n'), 12, 5160, 2280 },
    };
    for (const Text& text : texts) {
        QLabel* label = makeLabel(this, text.text, text.points, DarkBlue);
        label->setObjectName(QString::fromLatin1(text.name));
        label->move(twipsToPixels(text.left), twipsToPixels(text.top));
    }

    auto* drawing = new LabelSheetDrawing(LabelSheetDrawing::Kind::Dimensioned, this);
    drawing->setObjectName(QStringLiteral("Image1"));
    drawing->setGeometry(twipsRect(120, 120, 4800, 6960));

    auto* back = new QPushButton(QStringLiteral("戻る"), this);
    back->setObjectName(QStringLiteral("btnReturn"));
    back->setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 12, true));
    back->setGeometry(twipsRect(6240, 6240, 1800, 600));
    // As the default button, back is pressed by Enter.
    back->setDefault(true);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace krm::customerprint
