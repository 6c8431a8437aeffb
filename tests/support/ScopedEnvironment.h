#pragma once
// Environment variables set or unset for one test; the destructor (or restore()) puts every one it touched
// back as it was.

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace krm::testing {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment() { restore(); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const char* name, const QString& value)
    {
        remember(name);
        qputenv(name, value.toUtf8());
    }
    void unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }
    void restore()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
        m_saved.clear();
    }

private:
    void remember(const char* name)
    {
        if (!m_saved.count(name))
            m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    }

    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

} // namespace krm::testing
