#pragma once
// Outcome of a platform or archive call. Platform and archive code never throws: a call either
// succeeds or fails with a message that a window can show as it stands.

#include <QString>
#include <QtGlobal>

#include <cassert>
#include <optional>
#include <utility>

namespace krm {

class [[nodiscard]] Status {
public:
    Status() = default;
    static Status success() { return Status(); }
    static Status failure(QString message)
    {
        Status status;
        status.m_ok = false;
        status.m_message = std::move(message);
        return status;
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString& message() const { return m_message; }

private:
    bool m_ok = true;
    QString m_message;
};

// A value, or the failure that prevented it.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_value(std::move(value))
    {
    }
    Result(const Status& failure)
        : m_message(failure.message())
    {
        assert(!failure.ok());
    }
    static Result failure(QString message) { return Result(Status::failure(std::move(message))); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Taking the value of a failure is a programming error: it stops the program with the failure's message.
    const T& value() const& { return checked(); }
    T& value() & { return checked(); }
    T&& value() && { return std::move(checked()); }
    const T& operator*() const& { return checked(); }
    T& operator*() & { return checked(); }
    const T* operator->() const { return &checked(); }
    T* operator->() { return &checked(); }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

    const QString& message() const { return m_message; }
    Status status() const { return ok() ? Status::success() : Status::failure(m_message); }

private:
    const T& checked() const
    {
        if (!m_value)
            qFatal("value of a failed result taken: %s", qPrintable(m_message));
        return *m_value;
    }
    T& checked()
    {
        if (!m_value)
            qFatal("value of a failed result taken: %s", qPrintable(m_message));
        return *m_value;
    }

    std::optional<T> m_value;
    QString m_message;
};

} // namespace krm
