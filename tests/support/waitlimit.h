#pragma once
// Every test source sees this header first (tests/CMakeLists.txt includes it
// on the compiler's command line). A test waits for what follows an event,
// never for a time: the limit of a QTRY_ wait only ends a wait whose event
// never comes, so it is the same generous figure everywhere and holds on a
// machine whose every core is busy with other work, under the sanitizers too.
// Qt's own QTRY_ macros give up after five seconds; here the plain forms wait
// up to WaitLimit::ms. A test whose bound is the behaviour (a time-out that
// must fire) names its bound with the _WITH_TIMEOUT forms.
#include <QtTest/qtestcase.h>

#include <QTimer>
#include <functional>
#include <memory>

namespace WaitLimit {
// A failing QTRY_ wait goes on for twice its limit more (Qt's own check of
// whether a longer limit would have done), so that three limits stay within
// the time ctest gives a test.
inline constexpr int ms = 60000;

// Runs `act` once `ready` holds, from a timer that checks it every 20 ms, so
// that it acts inside whatever the test's thread is waiting in at that moment
// (a fetch's wait, a modal box): an action that must land while a page is
// awaited waits for the page's request, not for a time. Gives up after `ms`.
inline void when(std::function<bool()> ready, std::function<void()> act, int limitMs = ms)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    auto left = std::make_shared<int>(limitMs / 20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, left, ready = std::move(ready), act = std::move(act)] {
        if (ready()) {
            timer->stop();
            timer->deleteLater();
            act();
        } else if (--*left <= 0) {
            qWarning("WaitLimit::when: the awaited event never came");
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}
}

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_COMPARE_EQ
#undef QTRY_COMPARE_NE
#undef QTRY_COMPARE_LT
#undef QTRY_COMPARE_LE
#undef QTRY_COMPARE_GT
#undef QTRY_COMPARE_GE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, WaitLimit::ms)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, WaitLimit::ms)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, WaitLimit::ms)
#define QTRY_COMPARE_EQ(left, right) QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, WaitLimit::ms)
#define QTRY_COMPARE_NE(left, right) QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, WaitLimit::ms)
#define QTRY_COMPARE_LT(left, right) QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, WaitLimit::ms)
#define QTRY_COMPARE_LE(left, right) QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, WaitLimit::ms)
#define QTRY_COMPARE_GT(left, right) QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, WaitLimit::ms)
#define QTRY_COMPARE_GE(left, right) QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, WaitLimit::ms)
