#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QEventLoop;
class QNetworkReply;

// The program's transfer control: a synchronous GET. While it waits, the
// event loop runs, so windows repaint and a cancel button works. Each window
// has a control of its own: a second fetch on a control that is still waiting
// (its timer coming round again, a repeated click) is refused with Busy; a
// fetch on another window's control goes through, waiting inside the first
// one's wait, which returns once that has returned. Only http and https
// addresses are fetched, also after redirects. A page is an answer of status
// 200 to 203 (204 and 205 carry none, 206 only a part of one), and a
// redirect names where it leads. The body comes back as bytes: pages are
// read with CodePage932::decode by the caller. The wait holds the window the
// control lies in (see Waiting): the other windows may close meanwhile, so the
// code after get() uses only that window and what the program shares; a
// control without a parent holds every window.
class NetFetch : public QObject
{
    Q_OBJECT
public:
    enum class Failure {
        None,
        Busy,        // this control is still waiting for its previous page
        BadAddress,  // not an http/https address (or redirected to one)
        Refused,     // the server refused the connection
        Unreachable, // no server reached: the host not found, the network down
        TimedOut,    // no complete answer within the request time-out
        Cancelled,   // cancel() while waiting
        HttpStatus,  // the server answered without a page: status 400 or above, no
                     // content (204, 205), a part (206), not modified (304), or a
                     // redirect that names no target
        Network,     // any other transfer failure
        TooLarge,    // the answer grew beyond maxBodyBytes
    };

    // No portal page comes near this; an answer beyond it is no page.
    static constexpr qint64 maxBodyBytes = 32 * 1024 * 1024;

    struct Result
    {
        Failure failure = Failure::None;
        int status = 0;      // HTTP status, 0 when there was no answer
        QByteArray body;     // also kept for an error status
        QUrl finalUrl;       // after redirects
        QString error;       // the transfer's own text, for logs
        bool ok() const { return failure == Failure::None; }
    };

    explicit NetFetch(QObject *parent = nullptr);
    ~NetFetch() override;

    // Seconds; 0 waits without limit. The control's default is 60.
    int requestTimeout() const { return m_timeout; }
    void setRequestTimeout(int seconds);
    // The wait limit in milliseconds that a time-out of `seconds` makes: 0
    // for none, and a setting too large for the timer its largest wait.
    static int deadlineMilliseconds(int seconds);

    Result get(const QString &url);
    // True while get() waits.
    bool stillExecuting() const { return m_loop != nullptr; }
    // True while get() waits with its answer already in: another window's
    // wait inside this one holds it.
    bool answered() const;
    // Ends a waiting get() with Cancelled; nothing when none waits. A page
    // already in (its wait held only by another window's wait inside it)
    // is kept: get() returns it, but follows no further redirect.
    void cancel();

    // True while any fetch waits in the calling thread.
    static bool busy();
    // Ends every fetch waiting in the calling thread with Cancelled.
    static void cancelWaiting();
    // Ends the waiting fetches of `owner` and of the objects inside it (a
    // window's transfer controls), as cancel() does.
    static void cancelWaitingIn(const QObject *owner);

private:
    int m_timeout = 60;
    QEventLoop *m_loop = nullptr;
    QPointer<QNetworkReply> m_reply;
    Failure m_abortReason = Failure::None;
    // cancel() came after the answer was in: no further hop.
    bool m_cancelAfterAnswer = false;
};
