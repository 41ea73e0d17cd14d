#include "clsmsgbox.h"

#include "baspublic.h"
#include "boundedtext.h"
#include "boxwatch.h"
#include "forms.h"
#include "frmmsgbox.h"
#include "msgbox.h"
#include "msgboxlayout.h"
#include "repaintwindows.h"
#include "twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWindow>

qint32 MsgBoxResult = 0;

namespace {

// The darkening: each colour channel ANDed with the inverse of RGB(140,140,140).
void darken(QImage &image)
{
    constexpr QRgb keep = 0xFF737373;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & keep) | 0xFF000000;
    }
}

QImage screenUnder(const QRect &area, const QWidget *except)
{
    QScreen *screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QPoint at = area.topLeft() - screen->geometry().topLeft();
        const QPixmap shot = screen->grabWindow(0, at.x(), at.y(), area.width(), area.height());
        if (!shot.isNull() && shot.size() == area.size())
            return shot.toImage().convertToFormat(QImage::Format_RGB32);
    }
    // No screen copy from the window system (Wayland gives none).
    return clsMsgBox::programWindowsUnder(area, except);
}

} // namespace

QImage clsMsgBox::programWindowsUnder(const QRect &area, const QWidget *except)
{
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && !w->isMinimized() && w->geometry().intersects(area))
            windows << w;
    std::stable_partition(windows.begin(), windows.end(), [](QWidget *w) { return !w->isActiveWindow(); });
    for (QWidget *w : windows)
        p.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
    p.end();
    return image;
}

namespace {

QString programTitle()
{
    return QCoreApplication::applicationName();
}

qint32 runtimeBox(const QString &message, int strip)
{
    return Vb::MsgBox(message, strip, programTitle());
}

} // namespace

void installIsSpaceReporter()
{
    setIsSpaceReporter([](const QString &report) { MsgBoxObj().userMsgBox(report, 16, programTitle(), 0, 0); });
}

clsMsgBox &MsgBoxObj()
{
    static clsMsgBox obj;
    return obj;
}

qint32 clsMsgBox::userMsgBox(const QString &message, qint32 style, const QString &caption, qint32 twipLeft,
                             qint32 twipTop)
{
    for (QWidget *w : Forms::all())
        if (Forms::name(w) == QLatin1String("frmMsgBox"))
            return 0;

    // Making the box puts the screen's pointer back to the arrow, so a busy
    // pointer set by the caller disappears.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();

    const int stripIndex = MsgBoxLayout::stripOf(style);
    const int icon = MsgBoxLayout::iconOf(style);
    if (stripIndex < 0 || stripIndex >= MsgBoxLayout::StripCount || icon < 0 || icon >= MsgBoxLayout::IconCount)
        return runtimeBox(message, stripIndex);

    QWidget *owner = QApplication::activeWindow();
    frmMsgBox form(owner);
    QWidget *strip = form.picButton(stripIndex);
    strip->show();
    strip->raise();
    QLabel *picture = form.imgIco(icon);
    picture->show();
    picture->raise();

    // The box comes up on the screen of the window that called it; a text
    // too long or too wide for that screen wraps and is cut with "…", so the
    // box never outgrows the screen, nor its see-through copy of it.
    QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    QString text = message;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QSize room = MsgBoxLayout::labelRoom(screenRect.size());
    // The fit counts lines of the box's face; a character that face lacks
    // (an emoji, a Hebrew letter) is drawn in another one whose lines can be
    // taller, so the label is measured as it lays out and cut further, a
    // line or more at a time, until it keeps above the strip.
    const int lineHeight = std::max(QFontMetrics(form.laMesse->font()).lineSpacing(), 1);
    QSize fitIn = room;
    for (;;) {
        form.laMesse->setText(BoundedText::fit(text, form.laMesse->font(), fitIn));
        form.laMesse->adjustSize();
        const int over = form.laMesse->height() - room.height();
        if (over <= 0 || fitIn.height() <= lineHeight)
            break;
        fitIn.rheight() -= std::max(over, lineHeight);
    }
    form.setWindowTitle(caption.isEmpty() ? programTitle() : caption);

    const QSize size = MsgBoxLayout::windowSize(form.laMesse->size()).boundedTo(screenRect.size());
    const QSize sizeTwips(size.width() * Twips::PerPixel, size.height() * Twips::PerPixel);
    const QSize screenTwips(screenRect.width() * Twips::PerPixel, screenRect.height() * Twips::PerPixel);
    const QPoint atTwips = MsgBoxLayout::windowTwips(sizeTwips, screenTwips, twipLeft, twipTop);
    const QRect at(screenRect.topLeft() + QPoint(Twips::toPixels(atTwips.x()), Twips::toPixels(atTwips.y())), size);
    form.resize(size);
    form.move(MsgBoxLayout::onScreen(at, screenRect).topLeft());
    strip->move(MsgBoxLayout::stripAt(sizeTwips));

    CrystalForm(&form);
    MsgBoxResult = kMsgBoxUnanswered;
    // The box waits for the user: no wait around it holds the timer runs.
    BoxWatch::install();
    form.exec();
    return MsgBoxResult;
}

void clsMsgBox::CrystalForm(frmMsgBox *form)
{
    // The strips are transparent: the window's background shows through them,
    // so one darkened copy serves both. A box closed just before (an input
    // box, a question) stays in that copy until the windows under it paint.
    repaintOpenWindows();
    QImage image = screenUnder(QRect(form->pos(), form->size()), form);
    darken(image);
    form->setBackground(image);
}

void clsMsgBox::CrystalPicture(QWidget *under, QWidget *picture)
{
    if (!under || !picture)
        return;
    picture->hide();
    QImage image = under->grab(picture->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    darken(image);
    QPalette pal = picture->palette();
    pal.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(image)));
    picture->setPalette(pal);
    picture->setAutoFillBackground(true);
    picture->show();
    picture->update();
}
