#include "basfunctionui.h"

#include "basfunction.h"
#include "forms.h"
#include "settingsvalues.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

qint32 Find_Form(qint32 mode, const QString &text)
{
    const QList<QWidget *> forms = Forms::all();
    for (int i = 0; i < forms.size(); ++i) {
        QWidget *w = forms.at(i);
        switch (mode) {
        case 1: {
            // The active window is read again for each position, as it was.
            QWidget *active = Forms::activeForm();
            if (!active)
                return -1;
            if (Forms::name(w) == Forms::name(active) && Forms::tag(w) == Forms::tag(active))
                return i;
            break;
        }
        case 2:
            if (Forms::name(w) == text)
                return i;
            break;
        case 3:
            if (Forms::caption(w) == text)
                return i;
            break;
        default:
            return -1;
        }
    }
    return -1;
}

bool Is_PriceBoardOpen()
{
    for (QWidget *w : Forms::all())
        if (Forms::name(w) == QLatin1String("frmPrice"))
            return true;
    return false;
}

void Set_SubChartList(QComboBox *list)
{
    list->clear();
    list->addItems(subChartEntries(Idou_Tan, Idou_Cyou));
    list->setCurrentIndex(-1);
}

QString Make_MarketWhere(const QComboBox *market, const QComboBox *industry, const QString &prefix)
{
    return Make_MarketWhere(market->currentIndex(), industry->currentIndex(), industry->count(), prefix);
}

void NumKeyFilter::install(QWidget *box)
{
    box->installEventFilter(new NumKeyFilter(box));
}

namespace {

// The character code that a key press types, as the numeric boxes see it:
// a letter with Ctrl types its control code (Ctrl+V is 22), so pasting by key
// is a key like any other. -1 for a key that types nothing (arrows, Delete,
// function keys), which the boxes leave alone.
qint32 typedCode(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    default: break;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
            return key->key() - Qt::Key_A + 1;
        return -1;
    }
    return key->text().isEmpty() ? -1 : qint32(key->text().at(0).unicode());
}

} // namespace

bool NumKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const qint32 code = typedCode(static_cast<QKeyEvent *>(event));
        return code >= 0 && Check_NumKey(code) == 0;
    }
    if (event->type() == QEvent::InputMethod) {
        // Text committed by an input method arrives without key presses: each
        // of its characters passes or is swallowed as a typed key would be.
        const auto *im = static_cast<QInputMethodEvent *>(event);
        QString passed;
        for (QChar c : im->commitString())
            if (Check_NumKey(c.unicode()) != 0)
                passed += c;
        if (passed.size() != im->commitString().size()) {
            QInputMethodEvent filtered(im->preeditString(), im->attributes());
            filtered.setCommitString(passed, im->replacementStart(), im->replacementLength());
            QCoreApplication::sendEvent(watched, &filtered);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
