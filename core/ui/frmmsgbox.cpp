/*
 * Builds the borderless message box: a white message label, nine icon pictures stacked at one spot
 * and six strips of clickable captions, all hidden until the caller shows the ones it wants
 * through imgIco and picButton. Each showing resets MsgBoxResult to unanswered and focuses the
 * first caption of the visible strip. A mouse click, or Enter, Space or Esc on the keyboard, goes
 * through answer(), which stores the caption's value in MsgBoxResult and ends the dialog with it.
 * reject() lets the window close only once a value is stored.
 */
#include "frmmsgbox.h"

#include "clsmsgbox.h"
#include "forms.h"
#include "msgboxlayout.h"
#include "msgboxpictures.h"
#include "vbfont.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The message and the captions share this italic face, so they match.
QFont boxFont()
{
    QFont f = VbFont::font(QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"), 14.25, true);
    f.setItalic(true);
    return f;
}

// One clickable caption of a strip: a press and a release over it answer.
class Caption : public QLabel
{
public:
    // The caption keeps the box only to pass its answer to it; the strip is its parent.
    Caption(const QString &text, qint32 answer, frmMsgBox *box, QWidget *strip)
        : QLabel(text, strip), m_answer(answer), m_box(box)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        QFont f = boxFont();
        f.setUnderline(true);
        setFont(f);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, QColor(255, 192, 192));
        setPalette(pal);
        setCursor(Qt::PointingHandCursor);
        // Tab and Shift+Tab step through the captions; Enter or Space answers
        // the one that has the focus.
        setFocusPolicy(Qt::StrongFocus);
    }

    qint32 answerValue() const { return m_answer; }

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        // The focus is shown once the keyboard moves it, so the box opens
        // looking as it always has.
        m_focusShown = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
        QLabel::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        m_focusShown = false;
        QLabel::focusOutEvent(e);
        update();
    }
    // The dotted focus frame is drawn in the text colour, inset by one pixel, and only when
    // keyboard focus was shown and the caption still holds the focus.
    void paintEvent(QPaintEvent *e) override
    {
        QLabel::paintEvent(e);
        if (!m_focusShown || !hasFocus())
            return;
        QPainter p(this);
        QPen pen(palette().color(QPalette::WindowText));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // Only a left press arms the caption; the base handler is not called.
        m_pressed = e->button() == Qt::LeftButton;
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A click needs the left button pressed on this caption and released inside it, so
        // dragging off before letting go answers nothing; the flag is cleared on every release.
        const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        m_pressed = false;
        if (click)
            m_box->answer(m_answer);
    }

private:
    qint32 m_answer;
    frmMsgBox *m_box;
    bool m_pressed = false;
    bool m_focusShown = false;
};

// Equals the answer given to every cancel caption in stripTable, and is what Esc looks for.
constexpr qint32 kCancelAnswer = 2;

// group becomes the object name; left and width are pixel positions within the strip, and answer
// is what a click returns.
struct CaptionDef
{
    const char *group;
    const char *text;
    int left;
    int width;
    qint32 answer;
};

// The six strips, captions from left to right.
const QList<QList<CaptionDef>> &stripTable()
{
    static const QList<QList<CaptionDef>> table = {
        {{"lblOK", "OK", 108, 53, 1}},
        {{"lblOK", "OK", 0, 125, 1}, {"lblCancel", "キャンセル", 136, 129, 2}},
        {{"lblOK", "OK", 0, 89, 1}, {"lblRetry", "再試行", 92, 85, 4}, {"lblMushi", "無視", 180, 85, 5}},
        {{"lblYes", "はい", 0, 81, 6}, {"lblNo", "いいえ", 88, 89, 7}, {"lblCancel", "ｷｬﾝｾﾙ", 176, 89, 2}},
        {{"lblYes", "はい", 28, 89, 6}, {"lblNo", "いいえ", 152, 89, 7}},
        {{"lblRetry", "再試行", 0, 125, 4}, {"lblCancel", "キャンセル", 132, 133, 2}},
    };
    // Built once on first use. The strip index here is the index picButton takes.
    return table;
}

} // namespace

frmMsgBox::frmMsgBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmMsgBox"));
    Forms::load(this);
    setModal(true);

    laMesse = new QLabel(this);
    laMesse->setObjectName(QStringLiteral("laMesse"));
    laMesse->setTextFormat(Qt::PlainText);
    laMesse->setFont(boxFont());
    QPalette white = laMesse->palette();
    white.setColor(QPalette::WindowText, QColor(255, 255, 255));
    laMesse->setPalette(white);
    laMesse->move(MsgBoxLayout::MessageAt);

    // All icons sit at the same spot and start hidden, so the caller picks a picture by showing
    // one. They share the name imgIco and differ by their Index property.
    for (int i = 0; i < MsgBoxLayout::IconCount; ++i) {
        auto *img = new QLabel(this);
        img->setObjectName(QStringLiteral("imgIco"));
        img->setProperty("Index", i);
        img->setPixmap(msgBoxPicture(i));
        img->setGeometry(12, 16, MsgBoxLayout::IconSize, MsgBoxLayout::IconSize);
        img->hide();
        m_icons << img;
    }

    // Counts each object name across all strips, so lblOK gets Index 0, 1 and 2 in strips 0, 1 and
    // 2, and lblCancel gets 0, 1 and 2 in strips 1, 3 and 5.
    QHash<QString, int> groupIndex;
    for (int n = 0; n < MsgBoxLayout::StripCount; ++n) {
        auto *strip = new QWidget(this);
        strip->setObjectName(QStringLiteral("picButton"));
        strip->setProperty("Index", n);
        strip->resize(MsgBoxLayout::StripWidth, MsgBoxLayout::StripHeight);
        for (const CaptionDef &c : stripTable().at(n)) {
            auto *label = new Caption(QString::fromUtf8(c.text), c.answer, this, strip);
            const QString group = QString::fromLatin1(c.group);
            label->setObjectName(group);
            label->setProperty("Index", groupIndex[group]++);
            label->setGeometry(c.left, 0, c.width, MsgBoxLayout::StripHeight);
        }
        strip->hide();
        m_strips << strip;
    }
}

frmMsgBox::~frmMsgBox()
{
    Forms::unload(this);
}

QLabel *frmMsgBox::imgIco(int index) const
{
    // value() returns nullptr outside 0 to 8 rather than failing.
    return m_icons.value(index, nullptr);
}

QWidget *frmMsgBox::picButton(int index) const
{
    return m_strips.value(index, nullptr);
}

void frmMsgBox::setBackground(const QImage &image)
{
    m_background = image;
    update();
}

void frmMsgBox::answer(qint32 result)
{
    // The result is stored before done(), so reject() no longer refuses, and exec() returns the
    // same value.
    MsgBoxResult = result;
    done(int(result));
}

void frmMsgBox::reject()
{
    // Closing by the system or by Escape is refused until a caption is clicked.
    if (MsgBoxResult == kMsgBoxUnanswered)
        return;
    QDialog::reject();
}

void frmMsgBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_background.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawImage(0, 0, m_background);
}

void frmMsgBox::showEvent(QShowEvent *event)
{
    // Reset on every showing so an answer from an earlier showing cannot let Esc or a system close
    // through.
    MsgBoxResult = kMsgBoxUnanswered;
    QDialog::showEvent(event);
    // The first caption of the strip shown takes the focus.
    for (QWidget *strip : std::as_const(m_strips))
        if (strip->isVisibleTo(this)) {
            // Only the first visible strip is searched; the loop stops there even if that strip
            // has no captions. OtherFocusReason leaves the dotted frame hidden.
            const QList<Caption *> captions = strip->findChildren<Caption *>(Qt::FindDirectChildrenOnly);
            if (!captions.isEmpty())
                captions.first()->setFocus(Qt::OtherFocusReason);
            break;
        }
    update();
}

void frmMsgBox::keyPressEvent(QKeyEvent *event)
{
    // Every key is accepted and never passed on to QDialog, whose own Enter and Escape handling
    // would press a default button or call reject.
    event->accept();
    // Keys held with any modifier other than Shift or the keypad do nothing: Ctrl+Enter is
    // ignored, Shift+Space answers.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The focus may sit on something other than a caption, hence the checked cast.
        if (auto *caption = dynamic_cast<Caption *>(focusWidget()); caption && caption->isVisibleTo(this))
            answer(caption->answerValue());
        break;
    case Qt::Key_Escape:
        // Only a box with a cancel caption can be left this way.
        for (QWidget *strip : std::as_const(m_strips))
            if (strip->isVisibleTo(this))
                for (Caption *caption : strip->findChildren<Caption *>(Qt::FindDirectChildrenOnly))
                    if (caption->answerValue() == kCancelAnswer) {
                        // For example, the strip with はい and いいえ has no caption answering 2, so
                        // Esc does nothing there.
                        answer(kCancelAnswer);
                        return;
                    }
        break;
    default:
        break;
    }
}
