#pragma once
// For the start-up benchmark: when KRM_FIRST_PAINT_NOTICE is set, the program writes the line "painted" to
// its standard output once its main window has been painted for the first time, children included. Without
// the variable nothing happens.

class QWidget;

namespace krm {

void noticeFirstPaint(QWidget& window);

} // namespace krm
