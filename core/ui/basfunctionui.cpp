/*
 * Widget-bound helpers: window lookup by position in Forms::all(), a price-board check, filling
 * and reading the chart and filter lists, and a key filter that hands each typed character to
 * Check_NumKey.
 */
#include "basfunctionui.h"

#include "basfunction.h"
#include "forms.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>

qint32 Find_Form(qint32 mode, const QString &text)
{
    const QList<QWidget *> forms = Forms::all();
    for (int i = 0; i < forms.size(); ++i) {
        QWidget *w = forms.at(i);
        // Each case returns on a match; the default case returns -1 at the first window, so a bad
        // mode never scans. An empty window list gives -1 for every mode.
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

void Set_SubChartList(QComboBox *list, qint32 idouTan, qint32 idouCyou)
{
    list->clear();
    list->addItems(subChartEntries(idouTan, idouCyou));
    list->setCurrentIndex(-1);
}

QString Make_MarketWhere(const QComboBox *market, const QComboBox *industry, const QString &prefix)
{
    return Make_MarketWhere(market->currentIndex(), industry->currentIndex(), industry->count(), prefix);
}

void NumKeyFilter::install(QWidget *box)
{
    // Parented to the box, so the filter is deleted along with it.
    box->installEventFilter(new NumKeyFilter(box));
}

bool NumKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Shortcuts pass unfiltered, so copy and paste still reach the box.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    // Keys become the runtime's key codes: 8, 9 and 13 for the control keys, else the first typed
    // character's code; -1 marks a key that types nothing, and such a key passes.
    qint32 ascii = -1;
    switch (key->key()) {
    case Qt::Key_Backspace: ascii = 8; break;
    case Qt::Key_Tab: ascii = 9; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: ascii = 13; break;
    default:
        if (!key->text().isEmpty())
            ascii = key->text().at(0).unicode();
        break;
    }
    if (ascii < 0)
        return false;
    // Returning true swallows the key, and that happens when Check_NumKey answers 0.
    return Check_NumKey(ascii) == 0;
}
