/*
 * ModalAnswer answers a modal window from a timer. act arms a 20 ms single shot that runs poll,
 * and poll re-arms itself every 20 ms until a visible active modal widget appears or the timeout
 * passes. The timer has to be armed before the call that opens the window, because it fires inside
 * that window's own event loop. A window that is found has its label text recorded in g_seen and
 * is handed to the callback.
 */
#include "modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {
// Accumulates across calls until takeSeen() empties it.
QStringList g_seen;

void poll(std::function<void(QWidget *)> act, QElapsedTimer started, int timeoutMs)
{
    QWidget *w = QApplication::activeModalWidget();
    if (w && w->isVisible()) {
        g_seen << ModalAnswer::textOf(w);
        act(w);
        return;
    }
    // The limit counts from the act call, because the same started timer is copied into each
    // re-armed lambda.
    if (started.elapsed() > timeoutMs) {
        qWarning("ModalAnswer: no modal window appeared");
        return;
    }
    QTimer::singleShot(20, [act, started, timeoutMs] { poll(act, started, timeoutMs); });
}
}

void ModalAnswer::act(std::function<void(QWidget *)> act, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    QTimer::singleShot(20, [act, t, timeoutMs] { poll(act, t, timeoutMs); });
}

bool ModalAnswer::click(QWidget *w, const QString &buttonText)
{
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        QString t = b->text();
        t.remove(QLatin1Char('&'));
        // Accepts a shortcut suffix: "&Yes(Y)" loses its "&" and becomes "Yes(Y)", which starts
        // with "Yes(" and so matches "Yes".
        if (t == buttonText || t.startsWith(buttonText + QLatin1Char('('))) {
            b->click();
            return true;
        }
    }
    // The program's own message box answers through clickable captions.
    for (QLabel *l : w->findChildren<QLabel *>()) {
        if (l->isVisibleTo(w) && l->text() == buttonText) {
            QTest::mouseClick(l, Qt::LeftButton);
            return true;
        }
    }
    qWarning("ModalAnswer: no button %s", qPrintable(buttonText));
    return false;
}

void ModalAnswer::clickButton(const QString &buttonText, int timeoutMs)
{
    act([buttonText](QWidget *w) { click(w, buttonText); }, timeoutMs);
}

QStringList ModalAnswer::takeSeen()
{
    QStringList s = g_seen;
    g_seen.clear();
    return s;
}

QString ModalAnswer::textOf(QWidget *w)
{
    QStringList parts;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (!l->text().isEmpty() && l->isVisibleTo(w))
            parts << l->text();
    return parts.join(QLatin1Char('\n'));
}

void ModalAnswer::lookAndAnswer(const std::function<void()> &open, const std::function<void(QWidget *)> &look,
                                const QString &button)
{
    bool seen = false;
    act([&seen, &look, button](QWidget *w) {
        seen = true;
        look(w);
        // With no button given, or none that matches, the window is closed so that its modal loop
        // ends and open() returns.
        if (button.isEmpty() || !click(w, button))
            w->close();
    });
    open();
    // Checked after open() returns, which is once the modal loop has run.
    QVERIFY2(seen, "the dialog did not open");
}
