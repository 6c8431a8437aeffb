/*
 * Keeps every printer in one vector: the environment's PDF printers below m_firstSystem, the
 * system's printers after them. Each entry opens its printer object the first time current() needs
 * it, and then keeps it. The constructor and refresh() fill the system part from PrinterDevices
 * and record the service status. refresh() rebuilds only that part and carries each printer object
 * over by device name. It picks the current index again only when that index was a system printer.
 */
#include "printing/Printers.h"

namespace krm {

namespace {

// "name=folder;name=folder": a name ends at its first "=", so a folder may hold one.
std::vector<std::pair<QString, QString>> pdfPrintersOfEnvironment()
{
    std::vector<std::pair<QString, QString>> printers;
    // Doubled or trailing semicolons give empty items, which are skipped; an unset variable gives
    // no PDF printers.
    const QStringList entries = qEnvironmentVariable("KRM_PDF_PRINTERS").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // An entry needs a name before its first "=" and a folder after it: "=x" has the "=" at 0
        // and "PDF=" has it at size - 1, so both are skipped.
        if (equals <= 0 || equals == entry.size() - 1)
            continue;
        printers.emplace_back(entry.left(equals), entry.mid(equals + 1));
    }
    return printers;
}

} // namespace

Printers::Printers(PrinterDevices& devices)
    : m_devices(devices)
    , m_systemPrinters(qEnvironmentVariable("KRM_SYSTEM_PRINTERS").compare("none", Qt::CaseInsensitive) != 0)
{
    for (auto& [name, folder] : pdfPrintersOfEnvironment())
        m_entries.push_back({ name, folder, nullptr });
    // This boundary between PDF and system entries is what isPdfPrinter tests, and refresh() never
    // moves it.
    m_firstSystem = count();
    if (m_systemPrinters) {
        Result<SystemPrinters> system = devices.systemPrinters();
        m_serviceStatus = system.status();
        if (system) {
            m_systemDefault = system->defaultPrinter;
            for (const QString& name : system->names)
                m_entries.push_back({ name, QString(), nullptr });
        }
    }
    m_current = defaultIndex();
}

int Printers::defaultIndex() const
{
    if (m_entries.empty())
        return -1;
    for (int i = m_firstSystem; i < count(); ++i) {
        // Only system entries are searched, so a PDF printer with the default's name is not chosen
        // here.
        if (!m_systemDefault.isEmpty() && m_entries[i].deviceName == m_systemDefault)
            return i;
    }
    // With no default found, index 0 is used, whether that entry is a PDF or a system printer.
    return 0;
}

void Printers::refresh()
{
    if (!m_systemPrinters)
        return;
    Result<SystemPrinters> read = m_devices.systemPrinters();
    m_serviceStatus = read.status();
    // A service that cannot be asked has not removed its printers: those known stay as they were.
    if (!read)
        return;
    m_systemDefault = read->defaultPrinter;
    // The current name and kind are taken before the erase below, after which m_current may point
    // at another printer or past the end.
    const QString current = m_current >= 0 ? m_entries[m_current].deviceName : QString();
    const bool currentIsSystem = m_current >= m_firstSystem;
    std::vector<Entry> system;
    for (const QString& name : read->names) {
        Entry entry { name, QString(), nullptr };
        for (int i = m_firstSystem; i < count(); ++i) {
            // Only the first entry of that name that has an object gives it up, so a duplicate
            // name gets a new object.
            if (m_entries[i].deviceName == name && m_entries[i].surface) {
                entry.surface = std::move(m_entries[i].surface);
                break;
            }
        }
        system.push_back(std::move(entry));
    }
    m_entries.erase(m_entries.begin() + m_firstSystem, m_entries.end());
    for (Entry& entry : system)
        m_entries.push_back(std::move(entry));

    // A current PDF printer keeps its index, because the rebuild left the PDF entries in place.
    if (m_current >= 0 && !currentIsSystem)
        return;
    m_current = -1;
    for (int i = m_firstSystem; i < count() && !current.isEmpty(); ++i) {
        if (m_entries[i].deviceName == current) {
            m_current = i;
            break;
        }
    }
    if (m_current < 0)
        m_current = defaultIndex();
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
        // An empty pdfFolder means a system printer; if the open gives null, the next call tries
        // again.
        entry.surface = entry.pdfFolder.isEmpty() ? m_devices.openSystemPrinter(entry.deviceName)
                                                  : m_devices.openPdfPrinter(entry.deviceName, entry.pdfFolder);
    }
    return entry.surface.get();
}

void Printers::makeCurrent(int index)
{
    // An index out of range is ignored and the current printer stays.
    if (index >= 0 && index < count())
        m_current = index;
}

} // namespace krm
