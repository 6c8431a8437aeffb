#pragma once
// A print spooler that has hung: a local socket of the test's own that takes every connection and never
// answers, as a spooler stopped in the middle of its work or one that cannot keep up. Programs reach it through
// CUPS_SERVER=socket(). Connections are taken by the system while nobody accepts them, so the test need not
// run an event loop.

#include <QLocalServer>
#include <QString>
#include <QTemporaryDir>

namespace krm::testing {

class SilentSpooler {
public:
    SilentSpooler()
        // A short folder: the socket's path must fit a socket address.
        : m_dir(QStringLiteral("/tmp/krm-silent-XXXXXX"))
    {
        m_server.setMaxPendingConnections(64);
        m_listening = m_dir.isValid() && m_server.listen(socket());
    }

    // False when the socket cannot be made here; the test then fails.
    bool listening() const { return m_listening; }
    QString socket() const { return m_dir.filePath(QStringLiteral("cups.sock")); }

private:
    QTemporaryDir m_dir;
    QLocalServer m_server;
    bool m_listening = false;
};

} // namespace krm::testing
