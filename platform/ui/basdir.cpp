#include "basdir.h"

#include "folderentries.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <algorithm>

namespace {
constexpr qint32 kReturnOnlyFsDirs = 1;

// Qt reads a name that is no UTF-8 with U+FFFD where it cannot read it, and
// then finds no folder by that name: a folder named in code page 932 (copied
// from an older Windows archive) was listed, yet could be neither chosen nor
// its name read. The chooser takes such a path as the disk holds it, and
// gives it back as the programs show it (FolderEntries::shownPath), which
// every folder list of the programs opens.
class FolderChooser : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // The folder chosen that Qt could not find, as the programs show it.
    QString chosenAsShown;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !QFileInfo::exists(files.first()) && FolderEntries::isFolder(files.first())) {
            chosenAsShown = FolderEntries::shownPath(FolderEntries::diskPath(files.first()));
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

// The names of the chooser's lists as the programs show them, where Qt could
// not read them.
class ReadNames : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != 0 || !option->text.contains(QChar(QChar::ReplacementCharacter)))
            return;
        const QString path = index.data(QFileSystemModel::FilePathRole).toString();
        auto known = m_names.constFind(path);
        if (known == m_names.constEnd())
            known = m_names.insert(path, FolderEntries::shownPath(FolderEntries::diskPath(path)).section(u'/', -1));
        option->text = *known;
    }

private:
    mutable QHash<QString, QString> m_names;
};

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

    FolderChooser dialog(s.owner.data(), s.title);
    dialog.setObjectName(QStringLiteral("BrowseFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ShowDirsOnly, (s.flags & kReturnOnlyFsDirs) != 0);

    // Qt's own chooser, so that it speaks the program's language and shows
    // its columns as below, whatever the desktop offers.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setItemDelegate(new ReadNames(&dialog));

    // The browser opens at the initial folder, which is the one chosen when
    // the user confirms at once.
    const QFileInfo init(s.init);
    if (!s.init.isEmpty() && init.isDir())
        dialog.setDirectory(QDir::cleanPath(init.absoluteFilePath()));
    else if (FolderEntries::isFolder(s.init))
        // A folder Qt cannot read the name of, by the name Qt gives it.
        dialog.setDirectory(QFile::decodeName(FolderEntries::diskPath(s.init)));
    else
        dialog.setDirectory(QDir::homePath());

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
    if (!dialog.chosenAsShown.isEmpty())
        return dialog.chosenAsShown;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return QString();
    const QFileInfo picked(chosen.first());
    if (!picked.isDir())
        return QString();
    return QDir::cleanPath(picked.absoluteFilePath());
}
