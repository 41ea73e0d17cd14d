#include "msgbox.h"

#include "titlebar.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

int Vb::MsgBox(const QString &prompt, int style, const QString &title, QWidget *parent)
{
    QMessageBox box(parent);
    box.setText(prompt);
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
