/*
 * Carries out the file menu: the personal-data file through clsProfile, the import of the
 * stock-addition file, closing every child window and closing the frame. Status panel 4 holds the
 * name of the current personal-data file; it is the save dialog's preset and changes only after a
 * successful new, save or load. connect must run before these commands: it gives clsProfile the
 * questions and messages it shows and ties each menu entry to its command.
 */
#include "filemenu.h"

#include "clsprofile.h"
#include "forms.h"
#include "mdikabrelo.h"
#include "msgbox.h"
#include "programfolder.h"
#include "statuspanels.h"
#include "stockaddfile.h"
#include "usermsgbox.h"
#include "waitcursor.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiSubWindow>

namespace {

const QString kbrFilter = QStringLiteral("Kabreloファイル (*.kbr)");

// The frame's common dialog for the personal-data file: no default
// extension, and no question of its own about replacing a file.
QString askFileName(mdiKabrelo *frame, const QString &title, QFileDialog::AcceptMode mode, const QString &preset)
{
    // Each call builds and runs a modal dialog; an empty result means it was cancelled or returned
    // no file.
    QFileDialog dialog(frame, title);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    // Replacing a file is asked instead by the confirmOverwrite question that connect hands to
    // clsProfile.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(kbrFilter);
    if (!preset.isEmpty())
        dialog.selectFile(preset);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void FileMenu::mnuPNew_Click(mdiKabrelo *frame)
{
    // When starting anew is refused, neither the status bar nor the windows change.
    if (!PersonalData::startAnew())
        return;
    frame->Status->setPanelText(4, QStringLiteral("新規個人情報"));
    // Every child window closes once new data is started.
    mnuFChild_Click(frame);
}

void FileMenu::mnuPSave_Click(mdiKabrelo *frame)
{
    QString name = askFileName(frame, QStringLiteral("保存するファイル名を入力してください"), QFileDialog::AcceptSave,
                               frame->Status->panelText(4));
    if (name.isEmpty())
        return;
    // The name goes through PersonalData::withExtension before it is saved and shown.
    name = PersonalData::withExtension(name);
    clsProfile profile;
    if (!profile.SavePrivateProfile(name))
        return;
    userMsgBox(QStringLiteral("個人情報の保存完了しました。"), 64, QString());
    // Only the file's name, without its folder, goes to panel 4: "/d/a.kbr" shows as "a.kbr".
    frame->Status->setPanelText(4, QFileInfo(name).fileName());
}

void FileMenu::mnuPLoad_Click(mdiKabrelo *frame)
{
    QString name = askFileName(frame, QStringLiteral("ファイル名を選択してください"), QFileDialog::AcceptOpen, QString());
    if (name.isEmpty())
        return;
    name = PersonalData::withExtension(name);
    clsProfile profile;
    // A file that was not loaded leaves the data, the name and the windows as they were.
    if (!profile.LoadPrivateProfile(name))
        return;
    frame->Status->setPanelText(4, QFileInfo(name).fileName());
    // After a load the child windows close, as after starting anew.
    mnuFChild_Click(frame);
}

bool FileMenu::loadAtStart(const QString &path)
{
    QString p = path;
    clsProfile profile;
    // Unlike mnuPLoad, this touches neither the status bar nor the windows.
    return profile.LoadPrivateProfile(p);
}

void FileMenu::mnuFstock_file_Click(mdiKabrelo *)
{
    const QString path = StockAddFile::find(ProgramFolder::path());
    if (path.isEmpty()) {
        userMsgBox(StockAddFile::fileName + QStringLiteral("が見つかりません"), 16, QString());
        return;
    }
    WaitCursor wait;
    const StockAddFile::Result result = StockAddFile::import(path);
    // The wait cursor ends before any message box, whatever the result.
    wait.release();
    if (!result.ok) {
        const QString failed = QStringLiteral("銘柄の新規追加に失敗しました。");
        // A refusal text from the import, when there is one, follows the failure message on a new
        // line.
        userMsgBox(result.refusal.isEmpty() ? failed : failed + QStringLiteral("\r\n") + result.refusal, 16, QString());
        return;
    }
    userMsgBox(QStringLiteral("銘柄の新規追加完了しました。"), 64, QString());
}

void FileMenu::mnuFChild_Click(mdiKabrelo *frame)
{
    // From the last loaded window down to the second (the first is the
    // frame): every child window of the frame goes; dialogs kept loaded stay.
    const QList<QWidget *> forms = Forms::all();
    for (qsizetype i = forms.size() - 1; i >= 1; --i) {
        QWidget *form = forms.at(i);
        if (!Forms::isLoaded(form) || Forms::name(form) == frame->objectName())
            continue;
        auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        // Windows outside this frame's MDI area, such as separate dialogs, stay open.
        if (!sub || sub->mdiArea() != frame->mdiArea())
            continue;
        sub->close();
    }
}

void FileMenu::mnuFEnd_Click(mdiKabrelo *frame)
{
    frame->close();
}

void FileMenu::connect(mdiKabrelo *frame)
{
    clsProfile::Dialogs dialogs;
    dialogs.confirmOverwrite = [](const QString &) {
        // Overwriting goes ahead only when userMsgBox returns 6.
        return userMsgBox(QStringLiteral("同一名のファイルが存在します。上書きしますか?"), 36, QString()) == 6;
    };
    dialogs.systemError = [](const QString &procedure) { Vb::SystemError(procedure); };
    dialogs.refuse = [](const QString &message) { userMsgBox(message, 16, QString()); };
    clsProfile::setDialogs(dialogs);

    const struct
    {
        const char *entry;
        void (*command)(mdiKabrelo *);
    } commands[] = {
        {"mnuPNew", &mnuPNew_Click},   {"mnuPSave", &mnuPSave_Click},         {"mnuPLoad", &mnuPLoad_Click},
        {"mnuFChild", &mnuFChild_Click}, {"mnuFstock_file", &mnuFstock_file_Click}, {"mnuFEnd", &mnuFEnd_Click},
    };
    for (const auto &c : commands)
        if (QAction *entry = frame->menuEntry(QString::fromLatin1(c.entry)))
            QObject::connect(entry, &QAction::triggered, frame, [frame, command = c.command] { command(frame); });
}
