#include "forms/FirstPaintNotice.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace krm {
namespace {

class FirstPaint final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The children paint in the same pass, after the window itself: the notice waits for its end.
            QTimer::singleShot(0, this, [this] {
                std::printf("painted\n");
                std::fflush(stdout);
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

void noticeFirstPaint(QWidget& window)
{
    if (qEnvironmentVariableIsEmpty("KRM_FIRST_PAINT_NOTICE"))
        return;
    window.installEventFilter(new FirstPaint(&window));
}

} // namespace krm
