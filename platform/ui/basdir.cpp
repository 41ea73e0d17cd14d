#include "basdir.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>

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

    // Qt's own chooser, so that it speaks the program's language and shows
    // its columns as below, whatever the desktop offers.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);

    // The browser opens at the initial folder, which is the one chosen when
    // the user confirms at once.
    const QFileInfo init(s.init);
    dialog.setDirectory(!s.init.isEmpty() && init.isDir() ? QDir::cleanPath(init.absoluteFilePath()) : QDir::homePath());

    // Size, kind and date show whole beside the names, however long their
    // text in the user's language: the columns take their texts' width once
    // a folder is read, and the window grows to show them all.
    if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        if (auto *model = dialog.findChild<QFileSystemModel *>()) {
            QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&dialog, view] {
                QHeaderView *header = view->header();
                for (int column = 1; column < header->count(); ++column) {
                    const int designed = header->sectionSize(column);
                    view->resizeColumnToContents(column);
                    if (header->sectionSize(column) < designed)
                        header->resizeSection(column, designed);
                }
                // Room for a scroll bar too, which a long folder brings.
                const int scrollBar =
                    view->verticalScrollBar()->isVisible() ? 0 : view->verticalScrollBar()->sizeHint().width();
                const int lacking = header->length() + scrollBar - view->viewport()->width();
                if (lacking <= 0)
                    return;
                int width = dialog.width() + lacking;
                if (const QScreen *screen = dialog.screen())
                    width = std::min(width, screen->availableGeometry().width());
                dialog.resize(width, dialog.height());
            });
        }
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
