#include "portalserver.h"

#include <QFile>
#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray reason(int status)
{
    // Codes not listed still get a well-formed status line, with "Status" as the reason phrase.
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

void answerPage(QTcpSocket *socket, const PortalServer::Route &r)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reason(r.status) + "\r\n";
    head += "Content-Type: " + r.contentType + "\r\n";
    // Content-Length counts the body's bytes, so a 35-byte body sends "Content-Length: 35";
    // "Connection: close" tells the client that the close marks the end.
    head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head + r.body);
    socket->disconnectFromHost();
}

// One connection: reads the request head, then answers by the route.
void handle(PortalServer *portal, QTcpSocket *socket)
{
    // The buffer is shared with the lambda so bytes from several readyRead signals build up until
    // the head is complete.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [portal, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        // A buffer starting with '*' means this connection was already answered, so later bytes do
        // nothing.
        if (end < 0 || buffer->isEmpty() || buffer->startsWith('*'))
            return;
        const QByteArray requestLine = buffer->left(buffer->indexOf("\r\n"));
        buffer->clear();
        buffer->append('*'); // answered: further bytes are ignored
        const QList<QByteArray> parts = requestLine.split(' ');
        const QString target = parts.size() >= 2 ? QString::fromLatin1(parts[1]) : QString();
        // Logged before the lookup, so unrouted targets that get a 404 still appear in requests().
        portal->log(target);

        PortalServer::Route r;
        if (!portal->route(target, &r)) {
            r.kind = PortalServer::Route::Page;
            r.status = 404;
            r.contentType = "text/html";
            r.body = "<html><body>not found</body></html>";
        }
        switch (r.kind) {
        case PortalServer::Route::Stall:
            // release() finds waiting sockets by this property, comparing it with its own target.
            socket->setProperty("stalledOn", target);
            return; // the connection stays open and silent until released
        case PortalServer::Route::Drop:
            socket->abort();
            return;
        case PortalServer::Route::Endless: {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
            const QByteArray chunk(256 * 1024, 'x');
            auto more = [socket, chunk] {
                // Backlog is capped near 1 MiB: each bytesWritten signal adds one 256 KiB chunk
                // only while fewer than 1 MiB are queued, so memory stays bounded however slowly
                // the client reads.
                if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 1024 * 1024)
                    socket->write(chunk);
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            return;
        }
        case PortalServer::Route::Redirect: {
            QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reason(r.status) + "\r\n";
            head += "Location: " + r.location.toUtf8() + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            socket->write(head);
            socket->disconnectFromHost();
            return;
        }
        case PortalServer::Route::Page:
            answerPage(socket, r);
            return;
        }
    });
}

} // namespace

PortalServer::PortalServer()
{
    m_thread.setObjectName(QStringLiteral("PortalServer"));
    m_context = std::make_unique<QObject>();
    m_context->moveToThread(&m_thread);
    m_thread.start();
    // Blocking, so m_server and m_port are set before the constructor checks them. The server is
    // created inside the thread so its events are handled there.
    QMetaObject::invokeMethod(m_context.get(), [this] {
        m_server = new QTcpServer;
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
            while (QTcpSocket *s = m_server->nextPendingConnection())
                handle(this, s);
        });
        // Port 0 lets the system pick a free port, read back from serverPort().
        if (m_server->listen(QHostAddress::LocalHost, 0))
            m_port = m_server->serverPort();
    }, Qt::BlockingQueuedConnection);
    // m_port stays 0 only when listen failed.
    if (m_port == 0)
        qFatal("the test portal could not listen on 127.0.0.1");
}

PortalServer::~PortalServer()
{
    // Runs in the server thread. Stalled sockets are aborted and the server is deleted there
    // before the thread is stopped.
    QMetaObject::invokeMethod(m_context.get(), [this] {
        // Open (stalled) connections are children of the server and go with it.
        const auto sockets = m_server->findChildren<QTcpSocket *>();
        for (QTcpSocket *s : sockets)
            s->abort();
        delete m_server;
        m_server = nullptr;
    }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    // -1 means refusedUrl was never called.
    if (m_refusingSocket >= 0)
        ::close(m_refusingSocket);
}

QString PortalServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void PortalServer::serve(const QString &pathAndQuery, const QByteArray &body, const QByteArray &contentType,
                         int status)
{
    Route r;
    r.kind = Route::Page;
    r.status = status;
    r.contentType = contentType;
    r.body = body;
    QMutexLocker l(&m_lock);
    // insert replaces any earlier route for the same target.
    m_routes.insert(pathAndQuery, r);
}

void PortalServer::serveFile(const QString &pathAndQuery, const QString &file, const QByteArray &contentType)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture missing: %s", qPrintable(file));
    serve(pathAndQuery, f.readAll(), contentType);
}

void PortalServer::redirect(const QString &pathAndQuery, const QString &location, int status)
{
    Route r;
    r.kind = Route::Redirect;
    r.status = status;
    r.location = location;
    QMutexLocker l(&m_lock);
    m_routes.insert(pathAndQuery, r);
}

void PortalServer::stall(const QString &pathAndQuery)
{
    Route r;
    r.kind = Route::Stall;
    QMutexLocker l(&m_lock);
    m_routes.insert(pathAndQuery, r);
}

int PortalServer::release(const QString &pathAndQuery, const QByteArray &body)
{
    // Stored first, so requests arriving after release get the page directly.
    serve(pathAndQuery, body);
    Route r;
    route(pathAndQuery, &r);
    int answered = 0;
    // Capturing by reference is fine because the call blocks until the lambda has run in the
    // server thread.
    QMetaObject::invokeMethod(m_context.get(), [&] {
        const auto sockets = m_server->findChildren<QTcpSocket *>();
        for (QTcpSocket *s : sockets) {
            if (s->property("stalledOn").toString() != pathAndQuery)
                continue;
            // Cleared so a later release of the same target does not answer this socket twice.
            s->setProperty("stalledOn", QVariant());
            answerPage(s, r);
            ++answered;
        }
    }, Qt::BlockingQueuedConnection);
    return answered;
}

void PortalServer::drop(const QString &pathAndQuery)
{
    Route r;
    r.kind = Route::Drop;
    QMutexLocker l(&m_lock);
    m_routes.insert(pathAndQuery, r);
}

void PortalServer::endless(const QString &pathAndQuery)
{
    Route r;
    r.kind = Route::Endless;
    QMutexLocker l(&m_lock);
    m_routes.insert(pathAndQuery, r);
}

void PortalServer::clearRoutes()
{
    QMutexLocker l(&m_lock);
    m_routes.clear();
}

QStringList PortalServer::requests() const
{
    QMutexLocker l(&m_lock);
    return m_log;
}

void PortalServer::clearLog()
{
    QMutexLocker l(&m_lock);
    m_log.clear();
}

bool PortalServer::route(const QString &target, Route *out) const
{
    QMutexLocker l(&m_lock);
    // Only an exact match counts: "/q?a=1" and "/q?a=2" are separate routes.
    const auto it = m_routes.constFind(target);
    if (it == m_routes.constEnd())
        return false;
    *out = *it;
    return true;
}

void PortalServer::log(const QString &target)
{
    QMutexLocker l(&m_lock);
    m_log << target;
}

QString PortalServer::refusedUrl(const QString &pathAndQuery)
{
    if (m_refusingSocket < 0) {
        // Created once and reused by later calls; the destructor closes it.
        m_refusingSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof(addr);
        // Bound but never listening, so connections to the port are refused while it stays
        // reserved.
        if (m_refusingSocket < 0 || ::bind(m_refusingSocket, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0
            || ::getsockname(m_refusingSocket, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
            qFatal("the test portal could not reserve a refusing port");
        // getsockname reports the port the system picked for port 0, in network byte order.
        m_refusingPort = ntohs(addr.sin_port);
    }
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_refusingPort).arg(pathAndQuery);
}
