#include "frmsplash.h"

#include "basreg.h"
#include "checkdatabase.h"
#include "clock.h"
#include "forms.h"
#include "kabudb.h"
#include "registry.h"
#include "settingsvalues.h"
#include "twips.h"
#include "vbcolorui.h"
#include "vbruntime.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QThread>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace {

frmSplash::FrameSteps g_frame;
frmSplash *g_current = nullptr;

constexpr qint32 kApplicationWorkspace = qint32(0x8000000Cu);
constexpr int kBands = 10;
constexpr int kRowPitch = 20;
constexpr int kDotHeight = 4;

const QString kNetscapeKey = QStringLiteral("SOFTWARE\\Netscape\\Netscape Navigator");

}

void frmSplash::setFrameSteps(FrameSteps steps)
{
    g_frame = std::move(steps);
}

frmSplash *frmSplash::current()
{
    return g_current;
}

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_background = VbColor::toQColor(kApplicationWorkspace, palette());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_background);
    setPalette(pal);

    // The picture box only lends its picture to the drawing; it is never shown.
    m_picMain = new QLabel(this);
    m_picMain->setObjectName(QStringLiteral("picMain"));
    m_picMain->setGeometry(0, 0, kBoxWidth, kBoxHeight);
    m_box = startupPicture().copy(0, 0, kBoxWidth, kBoxHeight).convertToFormat(QImage::Format_RGB32);
    m_picMain->setPixmap(QPixmap::fromImage(m_box));
    m_picMain->hide();

    // Designed size, opened centred on the screen; the activation sets the
    // real size and place.
    resize(kBoxWidth, kBoxHeight);
    centreOnScreen();
    m_image = QImage(size(), QImage::Format_RGB32);
    m_image.fill(m_background);
    g_current = this;
    Forms::load(this);
}

frmSplash::~frmSplash()
{
    if (g_current == this)
        g_current = nullptr;
}

void frmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A splash window may never be given the focus by the window manager, so
    // its first showing stands for its first activation.
    if (!m_activated) {
        m_activated = true;
        QTimer::singleShot(0, this, [this] { activateWhenExposed(200); });
    }
}

void frmSplash::activateWhenExposed(int triesLeft)
{
    // What the start-up draws must reach the screen: the window system maps
    // the window a little after show(), and drawing before that is lost.
    QWindow *w = windowHandle();
    if ((w && w->isExposed()) || triesLeft <= 0) {
        Form_Activate();
        return;
    }
    QTimer::singleShot(10, this, [this, triesLeft] { activateWhenExposed(triesLeft - 1); });
}

void frmSplash::closeEvent(QCloseEvent *event)
{
    if (g_current == this)
        g_current = nullptr;
    Forms::unload(this);
    QWidget::closeEvent(event);
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void frmSplash::centreOnScreen()
{
    // The halves of the twips are kept until they become pixels.
    const double widthTw = Twips::fromPixels(width());
    const double heightTw = Twips::fromPixels(height());
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        const double leftTw = (Twips::fromPixels(g.width()) - widthTw) / 2;
        const double topTw = (Twips::fromPixels(g.height()) - heightTw) / 2;
        move(g.x() + Twips::toPixels(leftTw), g.y() + Twips::toPixels(topTw));
    }
}

void frmSplash::Form_Activate()
{
    // The window takes exactly the picture box's size, centred on the screen.
    resize(Twips::toPixels(Twips::fromPixels(kBoxWidth)), Twips::toPixels(Twips::fromPixels(kBoxHeight)));
    centreOnScreen();
    Init_Application();
}

void frmSplash::refresh()
{
    repaint();
}

void frmSplash::copyScreen()
{
    refresh();
    hide();
    settleWindowSystem(false);
    QPixmap shot;
    const QString platform = QGuiApplication::platformName();
    // Without a desktop there is nothing under the window to copy.
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        if (QScreen *screen = QGuiApplication::screenAt(pos()) ? QGuiApplication::screenAt(pos())
                                                               : QGuiApplication::primaryScreen())
            shot = screen->grabWindow(0, pos().x() - screen->geometry().x(), pos().y() - screen->geometry().y(),
                                      width(), height());
    }
    m_image = QImage(size(), QImage::Format_RGB32);
    m_image.fill(m_background);
    if (!shot.isNull()) {
        QPainter p(&m_image);
        p.drawPixmap(0, 0, shot);
    }
    refresh();
    show();
    // Shown again, the window is drawn on only once the window system has mapped it.
    settleWindowSystem(true);
}

void frmSplash::settleWindowSystem(bool shown)
{
    QElapsedTimer t;
    t.start();
    QWindow *w = windowHandle();
    while (w && w->isExposed() != shown && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    if (shown)
        repaint();
}

void frmSplash::wipe()
{
    // Ten bands sweep from left to right at once, each n + 1 columns wide,
    // leaving the picture's dots inverted on every twentieth row.
    const int n = Vb::CLng(double(kBoxWidth) / kBands).value_or(0);
    for (int i = 0; i <= n; ++i) {
        for (int y = 0; y <= kBoxHeight; y += kRowPitch) {
            for (int j = 1; j <= kBands; ++j) {
                const int x = i + n * (j - 1);
                if (x >= m_box.width() || x >= m_image.width())
                    continue; // outside the picture: nothing to copy
                for (int dy = 0; dy < kDotHeight; ++dy) {
                    const int row = y + dy;
                    if (row >= m_box.height() || row >= m_image.height())
                        break;
                    m_image.setPixel(x, row, ~m_box.pixel(x, row) | 0xFF000000u);
                }
            }
            refresh();
        }
    }
}

void frmSplash::showPicture()
{
    QPainter p(&m_image);
    p.drawImage(0, 0, m_box);
    p.end();
    refresh();
}

void frmSplash::waitFourSeconds()
{
    // The start is read to the whole second, so the wait lasts 3 to 4 seconds.
    QDateTime start = Clock::now();
    start.setTime(QTime(start.time().hour(), start.time().minute(), start.time().second()));
    const QDateTime end = start.addSecs(4);
    while (end > Clock::now()) {
        Clock::nap(10);
    }
}

void frmSplash::lookUpNetscape()
{
    QString version;
    if (GetKeyValue(Registry::HKEY_LOCAL_MACHINE, kNetscapeKey, QStringLiteral("CurrentVersion"), version)) {
        QString folder;
        const QString main = kNetscapeKey + QLatin1Char('\\') + version + QStringLiteral("\\Main");
        if (GetKeyValue(Registry::HKEY_LOCAL_MACHINE, main, QStringLiteral("Install Directory"), folder)) {
            NetscapePath = QDir::cleanPath(folder + QStringLiteral("/Program/Netscape.exe"));
            return;
        }
    }
    NetscapePath.clear();
}

void frmSplash::Init_Application()
{
    copyScreen();
    wipe();
    showPicture();
    // The window is not repainted and answers nothing while it waits.
    waitFourSeconds();

    Check_Database();
    if (!KabuDBIsOpen())
        return; // the program has ended with the database message

    loadSettingsFirstHalf();

    HomeTradeTexts addresses;
    HomeTradeTexts names;
    Get_HomeTrade(addresses, names);

    if (g_frame.loadFrame)
        g_frame.loadFrame();
    titleHomeTradeEntries(names);

    loadSettingsSecondHalf();
    lookUpNetscape();

    close();
    if (g_frame.showFrame)
        g_frame.showFrame();
}

QImage frmSplash::startupPicture()
{
    // A price chart at dusk under the program's name.
    QImage pic(kBoxWidth, 215, QImage::Format_RGB32);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, pic.height());
    sky.setColorAt(0, QColor(12, 24, 64));
    sky.setColorAt(1, QColor(24, 96, 128));
    p.fillRect(pic.rect(), sky);

    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    for (int x = 20; x < pic.width(); x += 40)
        p.drawLine(x, 70, x, 200);
    for (int y = 80; y <= 200; y += 30)
        p.drawLine(10, y, pic.width() - 10, y);

    // Candles of a rising market, drawn from a fixed walk (y grows downwards).
    double close = 185;
    QPainterPath average;
    for (int k = 0; k < 26; ++k) {
        const int x = 18 + k * 15;
        const double open = close;
        close = 185 - 3.2 * k + 16 * std::sin(k * 0.9) * (k % 2 ? 1 : -0.6);
        close = qBound(85.0, close, 195.0);
        const double hi = qMin(open, close) - 5 - (k % 3) * 3;
        const double lo = qMax(open, close) + 4 + (k % 2) * 4;
        const QColor c = close < open ? QColor(240, 70, 70) : QColor(90, 160, 255);
        p.setPen(QPen(c, 1));
        p.drawLine(QPointF(x, hi), QPointF(x, lo));
        p.fillRect(QRectF(x - 5, qMin(open, close), 10, qMax(3.0, qAbs(close - open))), c);
        const QPointF mid(x, 190 - 3.2 * k);
        if (k == 0)
            average.moveTo(mid);
        else
            average.lineTo(mid);
    }
    p.setPen(QPen(QColor(255, 210, 90), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(average);

    QFont title = p.font();
    title.setPixelSize(44);
    title.setBold(true);
    title.setItalic(true);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, 8, pic.width() - 16, 56), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Kabrelo"));
    p.end();
    return pic;
}
