#pragma once
// The print progress window PRINTDLG ("印刷": "ただいま印刷中...", "ページ：" and the page being printed), shown
// not modal while a list or a label document prints. The reports drive it; the window is the program's.

namespace krm::customerprint {

class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    virtual void show() = 0;
    // lblPage := the page number, and the window is redrawn at once.
    virtual void setPage(int page) = 0;
    virtual void close() = 0;
};

} // namespace krm::customerprint
