#include "basdir.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
constexpr qint32 kReturnOnlyFsDirs = 1;

DirSettings &state()
{
    static DirSettings s;
    return s;
}
}

void Set_DirTitle(const QString &title)
{
    state().title = title;
}

void Set_DirOwner(QWidget *owner)
{
    state().owner = owner;
}

void Set_DirRoot(qint32 root)
{
    state().root = root;
}

void Set_DirInit(const QString &folder)
{
    state().init = folder;
}

DirSettings Get_DirSettings()
{
    return state();
}

QString Browse_Folder()
{
    DirSettings &s = state();
    if (s.flags == 0)
        s.flags = kReturnOnlyFsDirs;

    QFileDialog dialog(s.owner.data(), s.title);
    dialog.setObjectName(QStringLiteral("BrowseFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ShowDirsOnly, (s.flags & kReturnOnlyFsDirs) != 0);

    // The initial folder opens selected: its parent is shown with it marked,
    // so "OK" at once returns it.
    const QFileInfo init(s.init);
    if (!s.init.isEmpty() && init.isDir()) {
        const QString folder = QDir::cleanPath(init.absoluteFilePath());
        QDir parent(folder);
        if (parent.cdUp() && parent.absolutePath() != folder) {
            dialog.setDirectory(parent.absolutePath());
            dialog.selectFile(folder);
        } else {
            dialog.setDirectory(folder);
        }
    } else {
        dialog.setDirectory(QDir::homePath());
    }

    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return QString();
    const QFileInfo picked(chosen.first());
    if (!picked.isDir())
        return QString();
    return QDir::cleanPath(picked.absoluteFilePath());
}
