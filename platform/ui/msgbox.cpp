#include "msgbox.h"

#include "boundedtext.h"
#include "boxwatch.h"
#include "titlebar.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

namespace {

// Room a window manager's frame takes around a box (title bar and borders),
// which is not known until the box is on the screen.
constexpr QMargins kFrameRoom(8, 40, 8, 8);

QScreen *screenFor(QWidget *parent)
{
    QWidget *owner = parent ? parent->window() : QApplication::activeWindow();
    if (owner && owner->screen())
        return owner->screen();
    return QGuiApplication::primaryScreen();
}

// A QMessageBox that keeps to its screen. QMessageBox sizes itself to its
// text when it is shown, wrapping a wide text but never cutting a tall one,
// so a text of thousands of lines makes a box taller than any screen (and one
// of millions of characters a box that never paints). A text that cannot fit
// is therefore cut to a screenful before the box lays it out, and fitted
// again to the room the box really leaves once it is shown.
class ScreenBoundBox : public QMessageBox
{
public:
    ScreenBoundBox(QWidget *parent, QScreen *screen)
        : QMessageBox(parent), m_screen(screen)
    {
    }

    void setMessage(const QString &text)
    {
        m_text = text;
        ensurePolished();
        QLabel *label = textLabel();
        if (!m_screen || !label) {
            setText(text);
            return;
        }
        // Room for the text beside the picture and above the buttons, as a
        // one-line text of some width leaves it.
        const QFontMetrics fm(label->font());
        setText(QString(std::max(wrapWidth() * 3 / 4 / std::max(fm.horizontalAdvance(QLatin1Char('x')), 1), 1),
                        QLatin1Char('x')));
        const QSize chrome = (sizeHint() - label->sizeHint()).expandedTo(QSize(0, 0));
        const QSize room = screenRoom() - chrome;
        // QMessageBox wraps a wide text itself, at no less than this width,
        // but only between words: a text that would then still be too tall,
        // or that holds a run longer than a line with no place to break it
        // (the label would cut it at its right edge), is broken here, inside
        // such a run too, and cut, to lines no wider than that, so that the
        // box shows exactly these lines.
        const QSize column(std::min(wrapWidth(), room.width()) - chrome.width(), room.height());
        bool cut = false;
        const QString fitted = BoundedText::fit(text, label->font(), column, &cut);
        if (!cut && !BoundedText::outrunsWordWrap(text, label->font(), column.width())) {
            setText(text);
            return;
        }
        setTextFormat(Qt::PlainText);
        setText(fitted);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (!m_screen)
            return;
        QLabel *label = textLabel();
        const QSize room = screenRoom();
        const QSize laidOut = size();
        // A box still too wide gets a narrower column; one still too tall
        // loses the lines it has too many: the fit counts lines of the
        // label's face, and a character that face lacks (an emoji, a Hebrew
        // letter) is drawn in another one whose lines can be taller.
        const int lineHeight = label ? std::max(QFontMetrics(label->font()).lineSpacing(), 1) : 1;
        int quarters = 4;
        int fitHeight = room.height();
        for (int tries = 0; label && tries < 16 && (width() > room.width() || height() > room.height()); ++tries) {
            const QSize chrome = size() - label->size();
            if (tries > 0 && width() > room.width())
                quarters = std::max(quarters - 1, 2);
            if (tries > 0 && height() > room.height())
                fitHeight -= std::max(height() - room.height(), lineHeight);
            setTextFormat(Qt::PlainText);
            setText(BoundedText::fit(m_text, label->font(),
                                     QSize(std::min(wrapWidth(), room.width()) * quarters / 4 - chrome.width(),
                                           fitHeight - chrome.height())));
        }
        // The box and its frame wholly on the screen's free area; a box that
        // had to shrink is centred again where it was meant to stand.
        const QRect area = m_screen->availableGeometry();
        QRect outer = frameGeometry();
        if (size() != laidOut) {
            QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
            outer.moveCenter(owner ? owner->frameGeometry().center() : area.center());
        }
        outer.moveLeft(std::max(std::min(outer.left(), area.right() - outer.width() + 1), area.left()));
        outer.moveTop(std::max(std::min(outer.top(), area.bottom() - outer.height() + 1), area.top()));
        if (outer.topLeft() != pos())
            move(outer.topLeft());
    }

private:
    QLabel *textLabel() const { return findChild<QLabel *>(QStringLiteral("qt_msgbox_label")); }

    // The window manager's frame as far as it is known.
    QMargins frame() const
    {
        const QRect outer = frameGeometry(), inner = geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    }

    // The box's own size at most: its screen's free area less a frame.
    QSize screenRoom() const
    {
        const QMargins known = frame();
        const QSize free = m_screen->availableGeometry().size();
        return free.shrunkBy(known.isNull() ? kFrameRoom : known).expandedTo(QSize(1, 1));
    }

    // The width up to which QMessageBox keeps a text on one line.
    int wrapWidth() const { return std::min(m_screen->availableGeometry().width() / 2, 500); }

    QScreen *m_screen;
    QString m_text;
};

} // namespace

int Vb::MsgBox(const QString &prompt, int style, const QString &title, QWidget *parent)
{
    ScreenBoundBox box(parent, screenFor(parent));
    box.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    switch ((style >> 4) & 0x7) {
    case 1: box.setIcon(QMessageBox::Critical); break;
    case 2: box.setIcon(QMessageBox::Question); break;
    case 3: box.setIcon(QMessageBox::Warning); break;
    case 4: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Btn { const char *caption; QMessageBox::ButtonRole role; int answer; };
    QList<Btn> strip;
    switch (style & 0xF) {
    case 1: strip = {{"OK", QMessageBox::AcceptRole, vbOK}, {"キャンセル", QMessageBox::RejectRole, vbCancel}}; break;
    case 2: strip = {{"中止(&A)", QMessageBox::RejectRole, vbAbort}, {"再試行(&R)", QMessageBox::AcceptRole, vbRetry}, {"無視(&I)", QMessageBox::AcceptRole, vbIgnore}}; break;
    case 3: strip = {{"はい(&Y)", QMessageBox::YesRole, vbYes}, {"いいえ(&N)", QMessageBox::NoRole, vbNo}, {"キャンセル", QMessageBox::RejectRole, vbCancel}}; break;
    case 4: strip = {{"はい(&Y)", QMessageBox::YesRole, vbYes}, {"いいえ(&N)", QMessageBox::NoRole, vbNo}}; break;
    case 5: strip = {{"再試行(&R)", QMessageBox::AcceptRole, vbRetry}, {"キャンセル", QMessageBox::RejectRole, vbCancel}}; break;
    case 6: strip = {{"キャンセル", QMessageBox::RejectRole, vbCancel}, {"再実行(&T)", QMessageBox::AcceptRole, vbTryAgain}, {"続行(&C)", QMessageBox::AcceptRole, vbContinue}}; break;
    default: strip = {{"OK", QMessageBox::AcceptRole, vbOK}}; break;
    }
    QList<QPushButton *> buttons;
    for (const Btn &b : strip) {
        QPushButton *p = box.addButton(QString::fromUtf8(b.caption), b.role);
        p->setProperty("vbAnswer", b.answer);
        buttons << p;
    }
    const int defaultIndex = (style >> 8) & 0x3;
    box.setDefaultButton(buttons.value(defaultIndex, buttons.first()));
    // Escape and the close box give the Cancel answer where there is one, else the only button.
    for (QPushButton *p : buttons)
        if (p->property("vbAnswer").toInt() == vbCancel)
            box.setEscapeButton(p);
    if (buttons.size() == 1)
        box.setEscapeButton(buttons.first());
    // The box sizes itself to its text and buttons when shown; a short text
    // under a long title ("System Error") would cut the title, so a row of
    // the title's width below the rest holds the box open.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBar::widthFor(box.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.setMessage(prompt);
    // The box waits for the user: no wait around it holds the timer runs.
    BoxWatch::install();
    box.exec();
    auto *clicked = qobject_cast<QPushButton *>(box.clickedButton());
    if (!clicked)
        return vbCancel;
    return clicked->property("vbAnswer").toInt();
}

void Vb::SystemError(const QString &procedure, QWidget *parent)
{
    MsgBox(procedure, 16, QStringLiteral("System Error"), parent);
}
