// The settings files the programs read: an INI document as text, STEEL.INI through the private-profile
// call (CP932, the caller's buffer), and the per-user settings store (UTF-8). The input names the section,
// the key and the buffer size; the rest is the file.

#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzInput.h"
#include "office/OfficePaths.h"
#include "platform/IniDocument.h"
#include "platform/PrivateProfile.h"
#include "platform/SettingsStore.h"

#include <QDir>

#include <cstdint>

namespace {

QString g_steelIni; // host path of c:\KRM\DATA\STEEL.INI

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Drive c: and the settings store inside the run's folder.
    const QString drive = krm::fuzz::freshFolder(QStringLiteral("c"));
    QDir().mkpath(drive + QStringLiteral("/KRM/DATA"));
    g_steelIni = drive + QStringLiteral("/KRM/DATA/STEEL.INI");
    qputenv("KRM_DRIVES", QStringLiteral("c=%1").arg(drive).toUtf8());
    const QString config = krm::fuzz::freshFolder(QStringLiteral("config"));
    QDir().mkpath(config + QStringLiteral("/Voviz"));
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace krm;
    fuzz::FuzzInput input(data, size);
    const QString section = input.text(40);
    const QString key = input.text(40);
    const int bufferSize = input.byte();
    const QByteArray file = input.rest();

    IniDocument document = IniDocument::parse(QString::fromUtf8(file));
    // The values are not looked at: only a crash, a hang or a sanitizer report counts.
    (void)document.value(section, key);
    document.setValue(section, key, QStringLiteral("値"));
    (void)IniDocument::parse(document.toText(QStringLiteral("\r\n"))).value(section, key);

    fuzz::writeFile(g_steelIni, file);
    (void)profile::readString(
        section, key, QStringLiteral("既定"), bufferSize, QStringLiteral("c:") + krm::steelIniPath());

    fuzz::writeFile(IniSettingsStore::filePath(QStringLiteral("Voviz")), file);
    (void)IniSettingsStore().get(QStringLiteral("Voviz"), section, key, QStringLiteral("既定"));
    return 0;
}
