#pragma once
// The per-user settings store of the programs (GetSetting/SaveSetting): values by application, section and
// key. The real store is a UTF-8 INI file per application, $XDG_CONFIG_HOME/<application>/settings.ini
// (default ~/.config), so Japanese section and key names stay readable.

#include "platform/Result.h"

#include <QString>

namespace krm {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The default when the store, section or key is missing or cannot be read.
    virtual QString get(
        const QString& application, const QString& section, const QString& key, const QString& defaultValue) const = 0;
    virtual Status save(const QString& application, const QString& section, const QString& key, const QString& value)
        = 0;
};

class IniSettingsStore final : public SettingsStore {
public:
    QString get(const QString& application, const QString& section, const QString& key,
        const QString& defaultValue) const override;
    Status save(const QString& application, const QString& section, const QString& key, const QString& value) override;

    // Host path of an application's file.
    static QString filePath(const QString& application);
};

} // namespace krm
