/*
 * Shows a frameless start-up window centred on the primary screen, then grows a banner across its
 * picture from the left, waits, closes itself and calls the hand-over callback. Both pictures are
 * drawn in code when the window is built. The first paint queues Show_Splash once, and that method
 * runs the whole reveal and wait inside itself, repainting by hand. m_waitTurn is called on every
 * turn of the wait, and m_showFrame runs after close.
 */
#include "frmsplash.h"

#include "clock.h"
#include "forms.h"
#include "twips.h"
#include "vbfont.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace Vesslor {

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Show_Splash ends with close(), which frees this window; Qt only schedules that deletion, so
    // the m_showFrame call after it still runs on a live object.
    setAttribute(Qt::WA_DeleteOnClose);
    Forms::load(this);
    m_main = mainPicture();
    m_banner = bannerPicture();
    // The default turn naps 10 ms so the wait does not spin the processor; setWaitTurn replaces
    // it.
    m_waitTurn = [] { QThread::msleep(10); };
    // The window takes the picture's size, centred on the screen.
    resize(m_main.size());
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}

frmSplash::~frmSplash()
{
    Forms::unload(this);
}

QList<int> frmSplash::revealWidths(int mainWidth)
{
    QList<int> out;
    // For 429 pixels n is 419, giving widths 1, 4, 7 … 418, which is 140 steps. A width of 10 or
    // less gives n ≤ 0 and an empty list, so no reveal is drawn.
    const int n = int(std::nearbyint(double(mainWidth) - 10));
    for (int w = 1; w <= n; w += 3)
        out << w;
    return out;
}

void frmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_main);
    // The reveal and the wait answer no events: they start only once the
    // window is on the screen (its first paint), or the user would stare at
    // nothing for four seconds.
    if (!m_started) {
        // Set before queuing, so the repaints inside Show_Splash, which come back here, never
        // queue it a second time.
        m_started = true;
        QTimer::singleShot(0, this, &frmSplash::Show_Splash);
    }
}

void frmSplash::Show_Splash()
{
    repaint();
    // 47% of the picture's height: 210 × 0.47 = 98.7, rounded to 99. The banner is scaled into a
    // rect w wide and this high, at (1, 5).
    const int height = int(std::nearbyint(m_main.height() * 0.47));
    const QPixmap banner = QPixmap::fromImage(m_banner);
    for (int w : revealWidths(m_main.width())) {
        // Each step draws onto m_main itself, so the picture keeps the banner and paintEvent shows
        // it. The repaint paints at once, because this loop never returns to the event loop.
        QPainter p(&m_main);
        p.drawPixmap(QRect(1, 5, w, height), banner, banner.rect());
        p.end();
        repaint();
    }
    repaint();
    // A busy wait that answers nothing: from the whole second of its start to
    // four seconds later.
    QDateTime start = Clock::now();
    // Dropping the milliseconds shortens the wait: a start of 10:00:05.700 becomes 10:00:05, so
    // the end is 10:00:09 and the wait lasts about 3.3 s. It always lasts between three and four
    // seconds.
    start.setTime(QTime(start.time().hour(), start.time().minute(), start.time().second()));
    const QDateTime end = start.addSecs(4);
    while (Clock::now() < end)
        if (m_waitTurn)
            m_waitTurn();
    close();
    if (m_showFrame)
        m_showFrame();
}

QImage frmSplash::mainPicture()
{
    QImage pic(kMainWidth, kMainHeight, QImage::Format_RGB32);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, pic.height());
    g.setColorAt(0, QColor(30, 40, 52));
    g.setColorAt(1, QColor(60, 82, 96));
    p.fillRect(pic.rect(), g);
    // Shelves of a data store.
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    for (int y = 120; y < pic.height(); y += 18)
        p.drawLine(20, y, pic.width() - 20, y);
    p.setPen(QColor(220, 230, 240));
    p.setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 11));
    p.drawText(QRect(0, pic.height() - 40, pic.width() - 16, 30), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("データメンテナンスツール"));
    return pic;
}

QImage frmSplash::bannerPicture()
{
    QImage pic(kBannerWidth, kBannerHeight, QImage::Format_RGB32);
    QPainter p(&pic);
    QLinearGradient g(0, 0, pic.width(), 0);
    g.setColorAt(0, QColor(200, 120, 20));
    g.setColorAt(1, QColor(250, 200, 80));
    p.fillRect(pic.rect(), g);
    p.setPen(Qt::white);
    QFont f = VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 30, true);
    p.setFont(f);
    p.drawText(pic.rect(), Qt::AlignCenter, QStringLiteral("Kabrelo Vesslor"));
    return pic;
}

} // namespace Vesslor
