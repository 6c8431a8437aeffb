#pragma once
// The raised 3D panels of the backup family's windows: a raised frame with an optional centred caption.

#include <QFrame>

class QLabel;

namespace krm {

class Panel3D : public QFrame {
    Q_OBJECT
public:
    explicit Panel3D(QWidget* parent = nullptr);
    void setCaption(const QString& caption, const QFont& font);
    QLabel* captionLabel() const { return m_caption; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_caption = nullptr;
};

} // namespace krm
