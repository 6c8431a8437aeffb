/*
 * Builds and updates the diameter column: twelve diameter labels, eleven clickable triangles for
 * the borders between them, twelve separator lines, the rebuild button, and a numbered button with
 * a coloured band for each group. Every position is a twip constant converted to pixels, and each
 * border k sits Pitch twips below border k - 1. The constructor makes the labels, arrows and lines
 * once, and later calls only restyle them. showGroups deletes the group buttons and bands and
 * makes them anew on every call. Each click goes to one of the public callbacks, and a callback
 * that is not set is skipped.
 */
#include "stocklength/DiameterColumn.h"

#include "forms/CommandButton.h"
#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"
#include "stocklength/DiameterGroups.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace krm::stocklength {
namespace {

// Diameter labels at left 1350; arrows at 945 and lines from 1245 to 2025, 500 apart; in twips.
constexpr int LabelTops[DiameterCount] = { 600, 1110, 1605, 2100, 2610, 3105, 3600, 4110, 4605, 5100, 5610, 6105 };
constexpr int LabelLeft = 1350;
constexpr int ArrowLeft = 945;
// The arrow for border 1 spans 870 to 1110 twips, so its middle (990) sits close to that border's
// line at 960.
constexpr int ArrowTop = 870;
constexpr int ArrowSize = 240;
constexpr int LineLeft = 1245;
constexpr int LineRight = 2025;
constexpr int LineTop = 960;
constexpr int Pitch = 500;
constexpr int ButtonLeft = 135;
constexpr int ButtonWidth = 555;
constexpr int BandLeft = 45;
constexpr int BandWidth = 2085;

const QColor NormalLabelBackground(224, 224, 224);

// A small right-pointing triangle, black (a border) or white.
QPixmap triangle(bool black)
{
    // The pixmap is a square ArrowSize twips wide, filled transparent so only the triangle shows
    // over the panel.
    const int size = twipsToPixels(ArrowSize);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(black ? Qt::black : Qt::white);
    // The corners are inset by 2 pixels at the sides and 1 pixel at top and bottom, so the
    // antialiased outline stays inside the pixmap; the tip is at the middle of the right edge.
    const QPointF points[] = { { 2.0, 1.0 }, { size - 2.0, size / 2.0 }, { 2.0, size - 1.0 } };
    painter.drawPolygon(points, 3);
    return pixmap;
}

// A label that runs its callback on a left-button press rather than on release; other buttons do
// nothing.
class ClickableImage : public QLabel {
public:
    ClickableImage(QWidget* parent, std::function<void()> onClick)
        : QLabel(parent)
        , m_onClick(std::move(onClick))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// Chosen labels get 16 point text and a painted white background; the others get 12 point text
// with no background painted. blink tells the two apart by point size, so both sizes must stay on
// their sides of 15. adjustSize is needed because the label's size follows its font.
void setLabelLook(QLabel* label, bool chosen)
{
    label->setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), chosen ? 16 : 12, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, chosen ? QColor(Qt::white) : NormalLabelBackground);
    label->setPalette(palette);
    label->setAutoFillBackground(chosen);
    label->setProperty("chosen", chosen);
    label->adjustSize();
}

} // namespace

DiameterColumn::DiameterColumn(QWidget* parent)
    : Panel3D(parent)
{
    setObjectName(QStringLiteral("SSPanel2"));
    QLabel* heading = makeLabel(this, QStringLiteral("グループ"), 9);
    heading->setObjectName(QStringLiteral("Label5"));
    heading->move(twipsToPixels(ButtonLeft), twipsToPixels(180));

    // Diameter indexes run 1 to 12 to match diameterLabel; m_labels is filled from slot 0.
    for (int index = 1; index <= DiameterCount; ++index) {
        auto* label = new QLabel(diameterLabel(index), this);
        label->setObjectName(QStringLiteral("LblFutosa%1").arg(index - 1));
        label->move(twipsToPixels(LabelLeft), twipsToPixels(LabelTops[index - 1]));
        setLabelLook(label, false);
        m_labels[index - 1] = label;
    }
    for (int border = 1; border < DiameterCount; ++border) {
        // border is captured by value so each arrow reports its own number. The callback is looked
        // up at click time, so it may be assigned after construction.
        auto* arrow = new ClickableImage(this, [this, border] {
            if (onBorderClicked)
                onBorderClicked(border);
        });
        arrow->setObjectName(QStringLiteral("ImgArrowR%1").arg(border));
        // Arrow k is placed at ArrowTop + (k - 1) * Pitch, so border 3 sits at 870 + 1000 = 1870
        // twips.
        arrow->setGeometry(twipsRect(ArrowLeft, ArrowTop + (border - 1) * Pitch, ArrowSize, ArrowSize));
        arrow->setPixmap(triangle(false));
        m_arrows[border] = arrow;
    }
    // All twelve lines start hidden; showBorder shows or hides one of them.
    for (int border = 1; border <= DiameterCount; ++border) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("LinSeparator%1").arg(border));
        line->setFrameShape(QFrame::HLine);
        // The line is one pixel high, and the style sheet paints it solid black.
        line->setGeometry(twipsToPixels(LineLeft), twipsToPixels(LineTop + (border - 1) * Pitch),
            twipsToPixels(LineRight - LineLeft), 1);
        line->setStyleSheet(QStringLiteral("background: black; border: none;"));
        line->hide();
        m_lines[border] = line;
    }
    m_rebuild = new CommandButton(QStringLiteral("グループ登録"), this);
    m_rebuild->setObjectName(QStringLiteral("SSCmdGroupWake"));
    m_rebuild->setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 11, true));
    m_rebuild->setGeometry(twipsRect(100, 6630, 2000, 500));
    connect(m_rebuild, &QPushButton::clicked, this, [this] {
        if (onRebuildClicked)
            onRebuildClicked();
    });
}

// border must be 1..11, since m_arrows holds arrows only there; at() throws for an index past
// either array.
void DiameterColumn::showBorder(int border, bool set)
{
    m_lines.at(border)->setVisible(set);
    m_arrows.at(border)->setPixmap(triangle(set));
}

void DiameterColumn::showGroups(const DiameterGroups& groups)
{
    // All old group buttons and bands are deleted before the new ones are made, so groups from an
    // earlier layout never remain.
    for (auto it = m_groupButtons.rbegin(); it != m_groupButtons.rend(); ++it)
        delete *it;
    for (auto it = m_bands.rbegin(); it != m_bands.rend(); ++it)
        delete *it;
    m_groupButtons.clear();
    m_bands.clear();
    // Group g gets a band and a button at the twip place DiameterGroups computed for it.
    for (int group = 1; group <= groups.groupCount(); ++group) {
        const GroupPlace& place = groups.place(group);
        auto* band = new QLabel(this);
        band->setObjectName(QStringLiteral("LblBack%1").arg(group));
        band->setGeometry(twipsRect(BandLeft, place.bandTop, BandWidth, place.bandHeight));
        QPalette bandPalette = band->palette();
        bandPalette.setColor(QPalette::Window, place.colour);
        band->setPalette(bandPalette);
        band->setAutoFillBackground(true);
        // Widgets added to a panel that is already visible stay hidden until shown.
        band->show();
        band->lower(); // behind the button, arrows and labels of its group
        m_bands.push_back(band);

        auto* button = new CommandButton(QString::number(group), this);
        button->setObjectName(QStringLiteral("SSCmdGroup%1").arg(group));
        button->setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 12, true));
        button->setGeometry(twipsRect(ButtonLeft, place.buttonTop, ButtonWidth, place.height));
        // group is captured by value, so each button reports its own 1-based number.
        connect(button, &QPushButton::clicked, this, [this, group] {
            if (onGroupClicked)
                onGroupClicked(group);
        });
        button->show();
        m_groupButtons.push_back(button);
    }
}

void DiameterColumn::setGroupCaptionColour(int group, const QColor& colour)
{
    // A group number with no button makes this do nothing.
    if (QPushButton* button = groupButton(group)) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, colour);
        button->setPalette(palette);
    }
}

void DiameterColumn::focusGroupButton(int group)
{
    if (QPushButton* button = groupButton(group))
        button->setFocus(Qt::OtherFocusReason);
}

QPushButton* DiameterColumn::groupButton(int group) const
{
    // Groups are numbered from 1, while m_groupButtons is 0-based.
    if (group < 1 || group > int(m_groupButtons.size()))
        return nullptr;
    return m_groupButtons[group - 1];
}

void DiameterColumn::showChosenDiameters(const DiameterFlags& chosen)
{
    // chosen is read at 1..12; element 0 is ignored.
    for (int index = 1; index <= DiameterCount; ++index)
        setLabelLook(m_labels[index - 1], chosen[index]);
}

void DiameterColumn::blink()
{
    // Only labels styled as chosen (16 point) are toggled, so their white background appears and
    // disappears on alternate calls; the window's timer calls this once a second.
    for (QLabel* label : m_labels) {
        if (label->font().pointSizeF() >= 15)
            label->setAutoFillBackground(!label->autoFillBackground());
    }
}

} // namespace krm::stocklength
