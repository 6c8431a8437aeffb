// The functions a connection's statements call into the program (Database::defineFunction).

#include "db/Database.h"

#include "db/DbError.h"
#include "db/EngineError.h"

#include <sqlite3.h>

namespace krm::db {

namespace {

// A value the engine hands to a function of ours, as a column value reads.
Value argumentValue(sqlite3_value* value)
{
    // SQLITE_NULL, and any type not listed, becomes an empty Value.
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return Value(static_cast<qint64>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return Value(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        // sqlite3_value_bytes is read after sqlite3_value_text, so the length is that of the UTF-8
        // form just produced.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return Value(QString::fromUtf8(text, sqlite3_value_bytes(value)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        return Value::blob(QByteArray(bytes, sqlite3_value_bytes(value)));
    }
    default:
        return Value();
    }
}

void setResult(sqlite3_context* context, const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        sqlite3_result_null(context);
        break;
    case Value::Kind::Integer:
        sqlite3_result_int64(context, value.integer());
        break;
    case Value::Kind::Real:
        sqlite3_result_double(context, value.real());
        break;
    case Value::Kind::Text: {
        const QByteArray utf8 = value.text().toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes, because utf8 is destroyed at the end
        // of this case.
        sqlite3_result_text(context, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case Value::Kind::Blob: {
        const QByteArray bytes = value.bytes();
        sqlite3_result_blob(context, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void callFunction(sqlite3_context* context, int count, sqlite3_value** values)
{
    // The user data is the Function that defineFunction allocated; the engine keeps it alive until
    // it calls deleteFunction.
    const auto& function = *static_cast<const Database::Function*>(sqlite3_user_data(context));
    try {
        std::vector<Value> arguments;
        arguments.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            arguments.push_back(argumentValue(values[i]));
        setResult(context, function(arguments));
    } catch (const DbError& error) {
        const QByteArray text = error.text().toUtf8();
        sqlite3_result_error(context, text.constData(), static_cast<int>(text.size()));
    }
}

// Registered as the destructor: the engine calls it when the function is replaced or removed, or
// when the connection closes.
void deleteFunction(void* function)
{
    delete static_cast<Database::Function*>(function);
}

} // namespace

void Database::defineFunction(const QString& name, int argumentCount, Function function, FunctionUse use)
{
    // Ownership passes to the engine with the call below; if that call fails, the engine itself
    // calls deleteFunction on owned, so the throw leaks nothing.
    auto* owned = new Function(std::move(function));
    const QByteArray utf8 = name.toUtf8();
    // Direct only: a trigger or view of a file can never call into the program.
    const int flags = SQLITE_UTF8 | SQLITE_DIRECTONLY | (use == FunctionUse::Pure ? SQLITE_DETERMINISTIC : 0);
    const int rc = sqlite3_create_function_v2(
        handle(), utf8.constData(), argumentCount, flags, owned, &callFunction, nullptr, nullptr, &deleteFunction);
    if (rc != SQLITE_OK)
        throw engineError(handle(), rc, name);
}

// Defining the name again with null callbacks deletes it, and the engine then frees the previous
// Function through deleteFunction.
void Database::removeFunction(const QString& name, int argumentCount) noexcept
{
    // Once the connection has closed, the engine has already released every function, so there is
    // nothing to remove.
    if (!m_handle)
        return;
    // Fails only for a name the engine would not take, which defineFunction refused already.
    (void)sqlite3_create_function_v2(m_handle.get(), name.toUtf8().constData(), argumentCount, SQLITE_UTF8, nullptr,
        nullptr, nullptr, nullptr, nullptr);
}

} // namespace krm::db
