#pragma once
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>

class QTcpServer;

// A portal on 127.0.0.1 for the tests: it serves fixture bytes by path and
// query, logs every request, and can be told to stall (accept and never
// answer) or to drop the connection. It runs in a thread of its own, so a
// synchronous fetch waiting in the test's thread cannot block it.
class PortalServer
{
public:
    PortalServer();  // listening when constructed (port chosen by the system)
    ~PortalServer();

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    QString url(const QString &pathAndQuery) const { return baseUrl() + pathAndQuery; }

    // pathAndQuery is the request target exactly as sent, such as "/q?s=7203+6758&d=3m".
    void serve(const QString &pathAndQuery, const QByteArray &body,
               const QByteArray &contentType = "text/html", int status = 200);
    void serveFile(const QString &pathAndQuery, const QString &file,
                   const QByteArray &contentType = "text/html");
    void redirect(const QString &pathAndQuery, const QString &location, int status = 302);
    void stall(const QString &pathAndQuery);
    // Answers the requests stalled on pathAndQuery with a page of `body`
    // (later ones get it too); returns how many were waiting.
    int release(const QString &pathAndQuery, const QByteArray &body);
    void drop(const QString &pathAndQuery);
    // Answers 200 and sends body bytes without end until the client hangs up.
    void endless(const QString &pathAndQuery);
    void clearRoutes();

    // Request targets in arrival order.
    QStringList requests() const;
    void clearLog();

    // An address on 127.0.0.1 where nothing listens: connections are refused.
    // The port stays taken (bound, never listening) while the server lives, so
    // no other program can start listening there meanwhile.
    QString refusedUrl(const QString &pathAndQuery = QStringLiteral("/"));

    struct Route
    {
        enum Kind { Page, Redirect, Stall, Drop, Endless } kind = Page;
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QString location;
    };
    // For the server thread.
    bool route(const QString &target, Route *out) const;
    void log(const QString &target);

private:
    mutable QMutex m_lock;
    QHash<QString, Route> m_routes;
    QStringList m_log;
    QThread m_thread;
    std::unique_ptr<QObject> m_context; // lives in m_thread
    QTcpServer *m_server = nullptr; // lives in m_thread
    quint16 m_port = 0;
    int m_refusingSocket = -1;
    quint16 m_refusingPort = 0;
};
