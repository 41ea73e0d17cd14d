/*
 * Runs the edit menu's commands on the text box that has the focus in the frame's active child
 * window. Each command reads the box's whole text and selection into a TextBoxEdit::Box, lets
 * TextBoxEdit work out the new text, and writes it back with the caret placed after the change, so
 * the same code serves line boxes and plain or rich multi-line boxes. connect must run once for
 * the frame: it installs ShortcutsFirst on the whole application and ties each menu entry to its
 * command. Find instead shows the search page in the active browser window or in a new one.
 */
#include "editmenu.h"

#include "frmkabrelo.h"
#include "mdikabrelo.h"
#include "netsites.h"
#include "statusnote.h"
#include "textboxedit.h"
#include "windowslots.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// The entries whose shortcuts ShortcutsFirst takes away from a text box; Find is not among them,
// so Ctrl+H stays with the box.
const char *const kEditEntries[] = {"mnuECut", "mnuECopy", "mnuEPaste", "mnuEDelete", "mnuEAll"};

// A text box: a line box or a multi-line box, not the line inside a combo or
// spin box.
bool isTextBox(const QWidget *w)
{
    if (!w)
        return false;
    if (qobject_cast<const QLineEdit *>(w))
        return !qobject_cast<const QComboBox *>(w->parentWidget())
               && !qobject_cast<const QAbstractSpinBox *>(w->parentWidget());
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

TextBoxEdit::Box boxOf(QWidget *w)
{
    TextBoxEdit::Box box;
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        box.text = line->text();
        // With no selection the start is the caret and the length 0; with "cd" selected in
        // "abcdef" the start is 2 and the length 2, whichever way the selection was made.
        box.start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        box.length = line->hasSelectedText() ? int(line->selectedText().size()) : 0;
        return box;
    }
    QTextCursor cursor;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
        box.text = plain->toPlainText();
        cursor = plain->textCursor();
    } else if (auto *rich = qobject_cast<QTextEdit *>(w)) {
        box.text = rich->toPlainText();
        cursor = rich->textCursor();
    }
    // A cursor without a selection has its start and end at the caret, giving length 0.
    box.start = cursor.selectionStart();
    box.length = cursor.selectionEnd() - cursor.selectionStart();
    return box;
}

bool isReadOnly(QWidget *w)
{
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        return plain->isReadOnly();
    if (auto *rich = qobject_cast<QTextEdit *>(w))
        return rich->isReadOnly();
    // Any other widget counts as read-only, so no command writes to it.
    return true;
}

// Sets the box's text with the caret at `caret` and nothing selected.
void setText(QWidget *w, const QString &text, int caret)
{
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        // The whole text is replaced rather than edited in place.
        line->setText(text);
        line->setCursorPosition(caret);
        return;
    }
    auto place = [&](auto *edit) {
        edit->setPlainText(text);
        QTextCursor c = edit->textCursor();
        // The caret is held within the text: a caret of 10 in a six-character text lands at 6.
        c.setPosition(qBound(0, caret, int(text.size())));
        edit->setTextCursor(c);
    };
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        place(plain);
    else if (auto *rich = qobject_cast<QTextEdit *>(w))
        place(rich);
}

void selectAll(QWidget *w)
{
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        plain->selectAll();
    else if (auto *rich = qobject_cast<QTextEdit *>(w))
        rich->selectAll();
}

// A widget inside one of the frame's child windows.
bool inChildWindow(const mdiKabrelo *frame, const QWidget *w)
{
    // The walk stops at the nearest child frame; a box in a dialog outside any MDI area, or in
    // another frame's area, gives false.
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (auto *sub = qobject_cast<const QMdiSubWindow *>(p))
            return sub->mdiArea() == frame->mdiArea();
    return false;
}

// Gives the frame's edit shortcuts precedence over a text box's own keys in
// the frame's child windows.
class ShortcutsFirst : public QObject
{
public:
    // Parented to the frame, so it goes away with it; m_frame is a QPointer, so once the frame is
    // gone the filter lets every event pass.
    explicit ShortcutsFirst(mdiKabrelo *frame) : QObject(frame), m_frame(frame) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only ShortcutOverride is handled: it is the event a focused widget uses to claim a key
        // before shortcuts run.
        if (event->type() != QEvent::ShortcutOverride || !m_frame)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!isTextBox(w) || !inChildWindow(m_frame, w))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const char *name : kEditEntries) {
            const QAction *entry = m_frame->menuEntry(QString::fromLatin1(name));
            // Only an enabled entry with exactly the pressed key counts; e.g. Ctrl+X in a line box
            // of a child window matches mnuECut, so the menu's cut runs instead of the box's own.
            // A disabled entry leaves the key to the box.
            if (entry && entry->isEnabled() && entry->shortcut() == pressed) {
                // Not taken by the box: the key goes on to the frame's menu.
                event->ignore();
                // Returning true keeps the box from handling the override event itself.
                return true;
            }
        }
        return false;
    }

private:
    QPointer<mdiKabrelo> m_frame;
};

} // namespace

QWidget *EditMenu::activeTextBox(mdiKabrelo *frame)
{
    QWidget *window = frame->activeChild();
    // With no active child window the frame's own focused control is used.
    QWidget *control = window ? window->focusWidget() : frame->focusWidget();
    // A child window whose own focus record is empty still yields the frame's focus widget when
    // that widget lies inside it.
    if (window && !control && frame->focusWidget() && window->isAncestorOf(frame->focusWidget()))
        control = frame->focusWidget();
    return isTextBox(control) ? control : nullptr;
}

void EditMenu::mnuECut_Click(mdiKabrelo *frame)
{
    QWidget *box = activeTextBox(frame);
    if (!box)
        return;
    const TextBoxEdit::Box b = boxOf(box);
    // The selection is copied even from a read-only box; only removing it needs the box to be
    // writable.
    QGuiApplication::clipboard()->setText(TextBoxEdit::selected(b));
    if (!isReadOnly(box))
        setText(box, TextBoxEdit::withoutSelection(b), b.start);
}

void EditMenu::mnuECopy_Click(mdiKabrelo *frame)
{
    if (QWidget *box = activeTextBox(frame))
        QGuiApplication::clipboard()->setText(TextBoxEdit::selected(boxOf(box)));
}

void EditMenu::mnuEPaste_Click(mdiKabrelo *frame)
{
    QWidget *box = activeTextBox(frame);
    if (!box || isReadOnly(box))
        return;
    const TextBoxEdit::Box b = boxOf(box);
    const QString clip = QGuiApplication::clipboard()->text();
    // The caret lands after the pasted text: a start of 2 with "xyz" on the clipboard gives 5.
    setText(box, TextBoxEdit::pasted(b, clip), b.start + int(clip.size()));
}

void EditMenu::mnuEDelete_Click(mdiKabrelo *frame)
{
    QWidget *box = activeTextBox(frame);
    if (!box || isReadOnly(box))
        return;
    const TextBoxEdit::Box b = boxOf(box);
    // With nothing selected Delete does nothing; it never removes the character after the caret.
    if (b.length == 0)
        return;
    setText(box, TextBoxEdit::withoutSelection(b), b.start);
}

void EditMenu::mnuEAll_Click(mdiKabrelo *frame)
{
    if (QWidget *box = activeTextBox(frame))
        selectAll(box);
}

void EditMenu::mnuEFind_Click(mdiKabrelo *frame)
{
    StatusNote note(frame, QStringLiteral("検索ﾍﾟｰｼﾞを開いています。"));
    const QString page = NetSites::searchPage();
    if (auto *browser = qobject_cast<frmKabrelo *>(frame->activeChild())) {
        browser->Navigate(page);
    } else {
        // The count rises even when the slot is out of range or no window opens, so each call uses
        // a fresh slot number.
        ++BrowserCount;
        // A slot beyond the table opens no window.
        if (WindowSlots::inRange(BrowserCount)) {
            if (frmKabrelo *window = frame->newBrowserWindow()) {
                // The new window is stored under its slot and tagged with the slot number as text.
                frame->BrowserWindows.set(BrowserCount, window);
                window->Navigate(page);
                window->setTag(QString::number(BrowserCount));
            }
        }
    }
}

void EditMenu::connect(mdiKabrelo *frame)
{
    // Installed on the application, the filter sees key overrides for every widget; isTextBox and
    // inChildWindow narrow it to text boxes in this frame's child windows.
    qApp->installEventFilter(new ShortcutsFirst(frame));
    const struct
    {
        const char *entry;
        void (*command)(mdiKabrelo *);
    } commands[] = {
        {"mnuECut", &mnuECut_Click},       {"mnuECopy", &mnuECopy_Click}, {"mnuEPaste", &mnuEPaste_Click},
        {"mnuEDelete", &mnuEDelete_Click}, {"mnuEAll", &mnuEAll_Click},   {"mnuEFind", &mnuEFind_Click},
    };
    for (const auto &c : commands)
        if (QAction *entry = frame->menuEntry(QString::fromLatin1(c.entry)))
            QObject::connect(entry, &QAction::triggered, frame, [frame, command = c.command] { command(frame); });
}
