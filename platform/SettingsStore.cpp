#include "platform/SettingsStore.h"

#include "platform/IniDocument.h"
#include "platform/ReplacingFile.h"

#include <QDir>
#include <QFile>

namespace krm {

QString IniSettingsStore::filePath(const QString& application)
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QLatin1String("/.config");
    return configHome + QLatin1Char('/') + application + QLatin1String("/settings.ini");
}

QString IniSettingsStore::get(
    const QString& application, const QString& section, const QString& key, const QString& defaultValue) const
{
    QFile file(filePath(application));
    if (!file.open(QIODevice::ReadOnly))
        return defaultValue;
    const IniDocument document = IniDocument::parse(QString::fromUtf8(file.readAll()));
    return document.value(section, key).value_or(defaultValue);
}

Status IniSettingsStore::save(
    const QString& application, const QString& section, const QString& key, const QString& value)
{
    const QString path = filePath(application);
    IniDocument document;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly))
        document = IniDocument::parse(QString::fromUtf8(existing.readAll()));
    existing.close();
    document.setValue(section, key, value);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Status::failure(QStringLiteral("設定を保存できません: %1").arg(path));
    ReplacingFile file(path);
    if (Status opened = file.open(); !opened)
        return Status::failure(QStringLiteral("設定を保存できません: %1").arg(opened.message()));
    const QByteArray bytes = document.toText(QStringLiteral("\n")).toUtf8();
    if (file.file().write(bytes) != bytes.size())
        return Status::failure(QStringLiteral("設定を保存できません: %1").arg(file.file().errorString()));
    if (Status committed = file.commit(); !committed)
        return Status::failure(QStringLiteral("設定を保存できません: %1").arg(committed.message()));
    return Status::success();
}

} // namespace krm
