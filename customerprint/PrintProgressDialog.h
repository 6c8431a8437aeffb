#pragma once
// PRINTDLG, the print progress window: caption "印刷", "ただいま印刷中...", "ページ：" and the page being printed,
// centred, shown without blocking while a document prints. Each redraw lets the window system paint it; keys
// and clicks that arrive meanwhile are dropped, so nothing typed during printing starts another run.

#include "customerprint/PrintProgress.h"

#include <QDialog>

class QLabel;

namespace krm::customerprint {

class PrintProgressDialog final : public QDialog, public PrintProgress {
    Q_OBJECT
public:
    explicit PrintProgressDialog(QWidget* parent = nullptr);

    void show() override;
    void setPage(int page) override;
    void close() override;

private:
    void redraw();

    QLabel* m_page;
};

} // namespace krm::customerprint
