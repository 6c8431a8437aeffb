#pragma once
// Printer devices for tests: system printers by name only, every printer opened (system or PDF) a recording
// printer object that the test can look at afterwards.

#include "platform/PrinterDevices.h"
#include "tests/support/RecordingPrinterSurface.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace krm::testing {

class RecordingPrinterDevices final : public PrinterDevices {
public:
    explicit RecordingPrinterDevices(
        QStringList systemPrinters = { QStringLiteral("EPSON VP-4200") }, QString defaultPrinter = QString())
        : m_systemPrinters(std::move(systemPrinters))
        , m_default(std::move(defaultPrinter))
    {
    }

    // The system's printers change (a queue removed or added while a program runs).
    void setSystemPrinters(QStringList systemPrinters, QString defaultPrinter = QString())
    {
        m_systemPrinters = std::move(systemPrinters);
        m_default = std::move(defaultPrinter);
    }

    // The print service fails every reading of the system's printers with this message (as one that does not
    // run or does not answer); empty: it answers.
    void setServiceFailure(QString message) { m_serviceFailure = std::move(message); }

    // The page settings a system printer starts with (A4 portrait unless set).
    void setStartSettings(const QString& deviceName, const PageSettings& settings) { m_start[deviceName] = settings; }

    // How often the system's printers were read.
    int readings() const { return m_readings; }

    Result<SystemPrinters> systemPrinters() const override
    {
        ++m_readings;
        if (!m_serviceFailure.isEmpty())
            return Status::failure(m_serviceFailure);
        return SystemPrinters { m_systemPrinters, m_default };
    }
    std::unique_ptr<PrinterSurface> openSystemPrinter(const QString& deviceName) override
    {
        return open(deviceName, QString());
    }
    std::unique_ptr<PrinterSurface> openPdfPrinter(const QString& deviceName, const QString& hostFolder) override
    {
        return open(deviceName, hostFolder);
    }

    struct Opened {
        QString deviceName;
        QString pdfFolder; // empty for a system printer
        RecordingPrinterSurface* surface; // owned by the printer list that opened it
    };
    const std::vector<Opened>& opened() const { return m_opened; }
    // The printer object last opened under that name; nullptr when none was.
    RecordingPrinterSurface* surface(const QString& deviceName) const
    {
        for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it) {
            if (it->deviceName == deviceName)
                return it->surface;
        }
        return nullptr;
    }

private:
    std::unique_ptr<PrinterSurface> open(const QString& deviceName, const QString& folder)
    {
        const auto start = m_start.find(deviceName);
        auto surface = std::make_unique<RecordingPrinterSurface>(
            deviceName, start == m_start.end() || !folder.isEmpty() ? PageSettings() : start->second);
        m_opened.push_back({ deviceName, folder, surface.get() });
        return surface;
    }

    QStringList m_systemPrinters;
    QString m_default;
    QString m_serviceFailure;
    mutable int m_readings = 0;
    std::map<QString, PageSettings> m_start;
    std::vector<Opened> m_opened;
};

} // namespace krm::testing
