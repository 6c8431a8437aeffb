#include "printing/Printers.h"

namespace krm {

namespace {

// "name=folder;name=folder": a name ends at its first "=", so a folder may hold one.
std::vector<std::pair<QString, QString>> pdfPrintersOfEnvironment()
{
    std::vector<std::pair<QString, QString>> printers;
    const QStringList entries = qEnvironmentVariable("KRM_PDF_PRINTERS").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals <= 0 || equals == entry.size() - 1)
            continue;
        printers.emplace_back(entry.left(equals), entry.mid(equals + 1));
    }
    return printers;
}

} // namespace

Printers::Printers(PrinterDevices& devices)
    : m_devices(devices)
{
    for (auto& [name, folder] : pdfPrintersOfEnvironment())
        m_entries.push_back({ name, folder, nullptr });
    const bool systemPrinters = qEnvironmentVariable("KRM_SYSTEM_PRINTERS").compare("none", Qt::CaseInsensitive) != 0;
    const int firstSystem = count();
    if (systemPrinters) {
        for (const QString& name : devices.systemPrinters())
            m_entries.push_back({ name, QString(), nullptr });
    }
    if (m_entries.empty())
        return;
    m_current = 0;
    const QString systemDefault = systemPrinters ? devices.defaultSystemPrinter() : QString();
    for (int i = firstSystem; i < count(); ++i) {
        if (!systemDefault.isEmpty() && m_entries[i].deviceName == systemDefault) {
            m_current = i;
            break;
        }
    }
}

QStringList Printers::deviceNames() const
{
    QStringList names;
    for (const Entry& entry : m_entries)
        names << entry.deviceName;
    return names;
}

PrinterSurface* Printers::current()
{
    if (m_current < 0)
        return nullptr;
    Entry& entry = m_entries[m_current];
    if (!entry.surface) {
        entry.surface = entry.pdfFolder.isEmpty() ? m_devices.openSystemPrinter(entry.deviceName)
                                                  : m_devices.openPdfPrinter(entry.deviceName, entry.pdfFolder);
    }
    return entry.surface.get();
}

void Printers::makeCurrent(int index)
{
    if (index >= 0 && index < count())
        m_current = index;
}

} // namespace krm
