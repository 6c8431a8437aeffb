#pragma once
// Dialog, the window of the template converter: the busy banner "処 理 中", the phase line and the detail line.
// The program takes no input: as soon as the window is shown it runs the conversion (ConversionRun.h); after a
// conversion it shows "コンバート完了" for a pause, painted and without busy waiting, and then ends; after a stop
// it ends at once.

#include "takeoffdb/ConversionRun.h"

#include "forms/BusyCursor.h"
#include "platform/Services.h"

#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;

namespace krm::takeoffdb {

class VintraWindow : public QWidget, private ConversionView {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds CompletionPause { 1500 };

    explicit VintraWindow(
        Services services, std::chrono::milliseconds pause = CompletionPause, QWidget* parent = nullptr);

    // The converter has nothing to load: it starts its run once it is shown.
    bool startUp() { return true; }
    void showAsMainWindow() { show(); }

    // The activate handler: the conversion, the result and the end of the program. Runs once.
    void runConversion();
    // The end of the last run, nothing before it.
    std::optional<ConversionRun::End> lastEnd() const { return m_lastEnd; }

signals:
    void ended();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPhase(const QString& text) override;
    void showDetail(const QString& text) override;
    void setBusy(bool busy) override;
    void place();
    void endProgram();

    MessageBoxes& m_boxes;
    std::chrono::milliseconds m_pause;
    QLabel* m_working; // "処 理 中"
    QLabel* m_phase; // the step of the conversion, then "コンバート完了"
    QLabel* m_detail; // what the step works on: the database, the presence pass, each table
    bool m_started = false;
    BusyCursor m_busy;
    std::optional<ConversionRun::End> m_lastEnd;
};

} // namespace krm::takeoffdb
