#include "statuspanels.h"

#include "clock.h"
#include "keylocks.h"
#include "quotedexcerpt.h"
#include "twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {
constexpr qint32 barHeight = 255;
const qint32 designWidths[8] = {1764, 1764, 8555, 3881, 882, 882, 882, 882};
}

StatusPanels::StatusPanels(QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("Status"));
    setSizeGripEnabled(false);
    setFixedHeight(Twips::toPixels(barHeight) + 4);
    for (int i = 0; i < 8; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setIndent(2);
        // A panel shows what it is given as it stands: a file's name or a
        // page's title is never taken for markup.
        label->setTextFormat(Qt::PlainText);
        // Opaque, a panel that takes a new message repaints alone, not the
        // bar and the frame beneath it.
        label->setAutoFillBackground(true);
        m_panels << label;
        m_widths << designWidths[i];
    }
    m_panels[4]->setText(QStringLiteral("CAPS"));
    m_panels[5]->setText(QStringLiteral("NUM"));
    m_panels[6]->setText(QStringLiteral("INS"));
    m_panels[7]->setText(QStringLiteral("ｶﾅ"));
    for (int i = 4; i < 8; ++i)
        m_panels[i]->setAlignment(Qt::AlignCenter);
    // Kana lock is not a state of this keyboard: the panel stays off.
    m_panels[7]->setEnabled(false);
    m_panels[6]->setEnabled(m_insert);

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &StatusPanels::refreshClockAndKeys);
    m_clock->start();
    refreshClockAndKeys();
    qApp->installEventFilter(this);
}

QLabel *StatusPanels::panel(int panel) const
{
    return panel >= 1 && panel <= 8 ? m_panels.at(panel - 1) : nullptr;
}

QString StatusPanels::panelText(int panel) const
{
    if (panel == fileNamePanel)
        return m_fileName;
    QLabel *l = this->panel(panel);
    return l ? l->text() : QString();
}

void StatusPanels::setPanelText(int panel, const QString &text)
{
    QLabel *l = this->panel(panel);
    if (!l)
        return;
    if (panel == fileNamePanel) {
        // The personal-data file's name is kept as it is (the save dialog's
        // preset, the stored setting) and shown as the refusal boxes show a
        // file's name: a right-to-left override in it would turn the panel
        // round, a control character would not show as itself.
        m_fileName = text;
        l->setText(quotedPath(text));
        return;
    }
    l->setText(text);
}

void StatusPanels::setMessagePanelWidth(qint32 twips)
{
    m_widths[2] = std::max<qint32>(0, twips);
    layoutPanels();
}

void StatusPanels::toggleInsert()
{
    m_insert = !m_insert;
    m_panels[6]->setEnabled(m_insert);
}

QSize StatusPanels::minimumSizeHint() const
{
    // Panels are cut at the right edge rather than widening the frame.
    return QSize(0, height());
}

void StatusPanels::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    layoutPanels();
}

bool StatusPanels::eventFilter(QObject *watched, QEvent *event)
{
    // A key event visits the focus widget and then its parents: it counts
    // once, at the widget that has the focus in this window.
    QWidget *focus = QApplication::focusWidget();
    if (event->type() == QEvent::KeyPress && watched == focus && focus->window() == window()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Insert && !key->isAutoRepeat())
            toggleInsert();
        if (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock)
            QTimer::singleShot(0, this, &StatusPanels::refreshClockAndKeys);
    }
    return QStatusBar::eventFilter(watched, event);
}

void StatusPanels::refreshClockAndKeys()
{
    const QDateTime now = Clock::now();
    m_panels[0]->setText(now.date().toString(QStringLiteral("yyyy/MM/dd")));
    m_panels[1]->setText(now.time().toString(QStringLiteral("H:mm")));
    const KeyLocks locks = KeyLocks::read();
    m_panels[4]->setEnabled(locks.caps.value_or(false));
    m_panels[5]->setEnabled(locks.num.value_or(false));
}

void StatusPanels::layoutPanels()
{
    const int h = height() - 2;
    int others = 0;
    for (int i = 0; i < 8; ++i)
        if (i != 2)
            others += Twips::toPixels(m_widths.at(i));
    int x = 0;
    for (int i = 0; i < 8; ++i) {
        int w = Twips::toPixels(m_widths.at(i));
        // The message panel gives way, down to nothing, so that the file
        // name and the key-state panels after it stay in sight; only a bar
        // narrower than those panels cuts them at the right.
        if (i == 2)
            w = std::clamp(width() - others, 0, w);
        // Fixed at the size the bar gives it, a panel takes a new text
        // without asking the bar to lay out and repaint all its panels.
        m_panels[i]->setFixedSize(w, h);
        m_panels[i]->move(x, 1);
        x += w;
    }
}
