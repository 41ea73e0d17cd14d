#include "netfetch.h"

#include "waiting.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

// The fetches waiting in this thread, the innermost last: one window's fetch
// may wait inside another's.
thread_local QList<NetFetch *> *t_waiting = nullptr;

QList<NetFetch *> &waiting()
{
    if (!t_waiting)
        t_waiting = new QList<NetFetch *>;
    return *t_waiting;
}

// An answer that is a page: a status that carries no body (204, 205), a part
// of one (206, never asked for), or any 1xx or 3xx left over is none.
bool isPage(int status)
{
    return status >= 200 && status <= 203;
}

QNetworkAccessManager &manager()
{
    // One manager per thread (the user-interface thread, in the program).
    thread_local QNetworkAccessManager *m = nullptr;
    if (!m)
        m = new QNetworkAccessManager;
    return *m;
}

bool webScheme(const QUrl &url)
{
    const QString s = url.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

bool fetchable(const QUrl &url)
{
    return url.isValid() && webScheme(url) && !url.host().isEmpty();
}

NetFetch::Failure failureOf(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::NoError:
        return NetFetch::Failure::None;
    case QNetworkReply::ConnectionRefusedError:
        return NetFetch::Failure::Refused;
    // No connection was made: the name did not resolve, or no route leads
    // to the host (the socket's own network failures come as unknown).
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return NetFetch::Failure::Unreachable;
    case QNetworkReply::TimeoutError:
        return NetFetch::Failure::TimedOut;
    case QNetworkReply::OperationCanceledError:
        return NetFetch::Failure::Cancelled;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::InsecureRedirectError:
        return NetFetch::Failure::BadAddress;
    default:
        return NetFetch::Failure::Network;
    }
}

} // namespace

NetFetch::NetFetch(QObject *parent) : QObject(parent) {}

NetFetch::~NetFetch()
{
    // A window closed while its fetch waits: the waiting get() returns Cancelled
    // and touches nothing of this object any more.
    if (t_waiting)
        t_waiting->removeOne(this);
    cancel();
}

void NetFetch::setRequestTimeout(int seconds)
{
    m_timeout = seconds < 0 ? 0 : seconds;
}

bool NetFetch::busy()
{
    return t_waiting && !t_waiting->isEmpty();
}

void NetFetch::cancelWaiting()
{
    if (!t_waiting)
        return;
    // cancel() only asks each wait to end; none returns before this does.
    const QList<NetFetch *> all = *t_waiting;
    for (NetFetch *f : all)
        f->cancel();
}

bool NetFetch::answered() const
{
    return m_loop && m_reply && m_reply->isFinished();
}

void NetFetch::cancelWaitingIn(const QObject *owner)
{
    if (!t_waiting || !owner)
        return;
    const QList<NetFetch *> all = *t_waiting;
    for (NetFetch *f : all) {
        for (const QObject *o = f; o; o = o->parent()) {
            if (o == owner) {
                f->cancel();
                break;
            }
        }
    }
}

int NetFetch::deadlineMilliseconds(int seconds)
{
    if (seconds <= 0)
        return 0;
    return int(std::min<qint64>(qint64(seconds) * 1000, INT_MAX));
}

void NetFetch::cancel()
{
    if (!m_loop)
        return;
    // The answer is in and only a wait inside this one holds it: it stays.
    if (answered() && m_abortReason == Failure::None) {
        m_cancelAfterAnswer = true;
        m_loop->quit();
        return;
    }
    if (m_abortReason == Failure::None)
        m_abortReason = Failure::Cancelled;
    if (m_reply)
        m_reply->abort();
    m_loop->quit();
}

NetFetch::Result NetFetch::get(const QString &address)
{
    Result result;
    // This control's own page is still on its way (its timer come round
    // again, a second click): the new fetch does not run inside that wait.
    if (m_loop) {
        result.failure = Failure::Busy;
        result.error = QStringLiteral("this transfer is still waiting");
        return result;
    }
    QUrl current(address.trimmed(), QUrl::TolerantMode);
    if (!fetchable(current)) {
        result.failure = Failure::BadAddress;
        result.error = QStringLiteral("not an http or https address: %1").arg(address);
        return result;
    }

    QPointer<NetFetch> self(this);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QPointer<QNetworkReply> reply;
    Failure abortReason = Failure::None; // kept here: `this` may go while waiting
    // The limit passed after the answer was in, while another window's wait
    // ran inside this one: the page is kept, but no further hop may start.
    bool expired = false;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        if (reply && reply->isFinished()) {
            expired = true;
            return;
        }
        abortReason = Failure::TimedOut;
        if (reply)
            reply->abort();
        loop.quit();
    });

    m_loop = &loop;
    m_abortReason = Failure::None;
    m_cancelAfterAnswer = false;
    waiting().append(this);
    // The code that waits for a window's own control uses that window; a
    // control of no window may be used by any.
    Waiting::Scope waitScope(parent() ? this : nullptr, Waiting::Scope::Kind::Page);
    if (const int ms = deadlineMilliseconds(m_timeout))
        deadline.start(ms); // one limit for the page, redirects included

    // Redirects are followed here, one hop at a time, so that each target is
    // checked before it is asked for.
    constexpr int kMaxRedirects = 10;
    for (int hop = 0;; ++hop) {
        QNetworkRequest request(current);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        reply = manager().get(request);
        if (self)
            m_reply = reply;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
            if (received <= maxBodyBytes && total <= maxBodyBytes)
                return;
            abortReason = Failure::TooLarge;
            result.error = QStringLiteral("the answer is larger than %1 MB").arg(maxBodyBytes / (1024 * 1024));
            if (reply)
                reply->abort();
            loop.quit();
        });
        if (!reply->isFinished())
            loop.exec();
        if (!self || abortReason != Failure::None || (self && m_abortReason != Failure::None))
            break;
        if (!reply || !reply->isFinished())
            break;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (status < 300 || status >= 400 || location.isEmpty())
            break;
        const QUrl target = current.resolved(location);
        if (!fetchable(target)) {
            abortReason = Failure::BadAddress;
            result.error = QStringLiteral("redirected away from the web: %1").arg(target.toString());
            break;
        }
        if (expired) {
            abortReason = Failure::TimedOut;
            break;
        }
        if (m_cancelAfterAnswer) {
            abortReason = Failure::Cancelled;
            break;
        }
        if (hop >= kMaxRedirects) {
            abortReason = Failure::Network;
            result.error = QStringLiteral("too many redirects");
            break;
        }
        reply->deleteLater();
        current = target;
    }
    deadline.stop();
    if (self)
        waiting().removeOne(this);
    // An answer that never ends keeps the transfer thread reading it after
    // the abort, and the next page, to any address, would wait behind it
    // until its own limit. With no other page on its way, the transfers
    // start afresh.
    if (abortReason == Failure::TooLarge && waiting().isEmpty())
        manager().clearConnectionCache();

    if (!self) {
        // The fetcher went (its window closed) while waiting.
        if (reply) {
            reply->abort();
            reply->deleteLater();
        }
        result.failure = Failure::Cancelled;
        result.error = QStringLiteral("cancelled");
        return result;
    }
    m_loop = nullptr;
    m_reply = nullptr;
    m_cancelAfterAnswer = false;
    if (abortReason == Failure::None)
        abortReason = m_abortReason;
    m_abortReason = Failure::None;
    if (!reply) {
        result.failure = abortReason == Failure::None ? Failure::Network : abortReason;
        result.error = QStringLiteral("transfer lost");
        return result;
    }
    if (!reply->isFinished())
        reply->abort(); // ended before its answer: nothing more may arrive

    result.finalUrl = current;
    if (abortReason != Failure::None) {
        result.failure = abortReason;
        if (result.error.isEmpty())
            result.error = reply->errorString();
        reply->deleteLater();
        return result;
    }
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && result.status == 0) {
        result.failure = failureOf(reply->error());
        result.error = reply->errorString();
    } else if (result.status >= 400) {
        result.failure = Failure::HttpStatus;
        result.error = reply->errorString();
        result.body = reply->readAll();
    } else if (!isPage(result.status)) {
        // No content, a part, not modified, a redirect that leads nowhere:
        // an empty or partial body is no page of the portal's.
        result.failure = Failure::HttpStatus;
        result.error = QStringLiteral("HTTP %1: the answer carries no page").arg(result.status);
    } else if (reply->error() != QNetworkReply::NoError || result.status == 0) {
        result.failure = reply->error() != QNetworkReply::NoError ? failureOf(reply->error()) : Failure::Network;
        result.error = reply->errorString();
    } else {
        result.body = reply->readAll();
    }
    reply->deleteLater();
    return result;
}
