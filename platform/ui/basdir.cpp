#include "basdir.h"

#include "folderentries.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

namespace {
constexpr qint32 kReturnOnlyFsDirs = 1;

QString unreadLabel()
{
    return QStringLiteral("上の一覧に出ない名前（シフトJISなど）のフォルダ：");
}

// Qt reads a name that is no UTF-8 with U+FFFD where it cannot read it, and
// then finds no folder by that name: a folder named in code page 932 (copied
// from an older Windows archive) is left out of Qt's list and refused when
// typed. The chooser lists such folders itself and takes them by the name
// the disk holds, and gives the choice back as the programs show it
// (FolderEntries::shownPath), which every folder list of the programs opens.
class FolderChooser : public QFileDialog
{
public:
    FolderChooser(QWidget *owner, const QString &title, bool anyName)
        : QFileDialog(owner, title)
        , m_anyName(anyName)
    {
    }

    // The folder chosen that Qt could not find, as the programs show it.
    QString chosenAsShown;

    // Below Qt's own list, the folders of the folder shown that Qt cannot
    // list (it drops a name it cannot read): a double click chooses one.
    void showUnreadFolders()
    {
        auto *grid = qobject_cast<QGridLayout *>(layout());
        if (!m_anyName || !grid)
            return;
        m_label = new QLabel(unreadLabel(), this);
        m_unread = new QListWidget(this);
        m_unread->setObjectName(QStringLiteral("unreadFolders"));
        m_unread->setMaximumHeight(m_unread->fontMetrics().height() * 5);
        const int row = grid->rowCount();
        grid->addWidget(m_label, row, 0, 1, grid->columnCount());
        grid->addWidget(m_unread, row + 1, 0, 1, grid->columnCount());
        connect(this, &QFileDialog::directoryEntered, this, &FolderChooser::listUnreadFolders);
        connect(m_unread, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
            chosenAsShown = FolderEntries::shownPath(item->data(Qt::UserRole).toByteArray());
            QDialog::accept();
        });
        listUnreadFolders(directory().absolutePath());
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (m_anyName && !files.isEmpty() && !QFileInfo::exists(files.first()) && FolderEntries::isFolder(files.first())) {
            chosenAsShown = FolderEntries::shownPath(FolderEntries::diskPath(files.first()));
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    void listUnreadFolders(const QString &folder)
    {
        m_unread->clear();
        // The folder Qt shows is the one its path names in Qt's reading
        // (a folder really named 「F<FF>」 beside the one named F and the
        // byte FF is the first).
        const QByteArray disk = QFile::encodeName(folder);
        int error = 0;
        for (const FolderEntries::Entry &e : FolderEntries::listAt(disk, true, &error)) {
            if (!e.folder || QFile::encodeName(QFile::decodeName(e.bytes)) == e.bytes)
                continue;
            auto *item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), e.shown(), m_unread);
            // The folder is chosen by its bytes, never by the text shown.
            item->setData(Qt::UserRole, FolderEntries::path(disk, e));
        }
        // A folder the disk failed to list whole may hold more such folders.
        m_label->setText(error == 0 ? unreadLabel()
                                    : unreadLabel().chopped(1) + QStringLiteral("（フォルダの一覧を最後まで読めませんでした）："));
        m_label->setVisible(m_unread->count() > 0 || error != 0);
        m_unread->setVisible(m_unread->count() > 0);
    }

    bool m_anyName = false;
    QLabel *m_label = nullptr;
    QListWidget *m_unread = nullptr;
};

DirSettings &state()
{
    static DirSettings s;
    return s;
}

// Whether Qt's reading of `folder` opens the folder the programs mean by it:
// not so where it names a folder Qt cannot read (「F<FF>」, the folder named
// F and the byte FF), even when a folder is really named so.
bool opensAsShown(const QString &folder)
{
    return QFileInfo(folder).isDir() && FolderEntries::diskPath(folder) == QFile::encodeName(folder);
}

// The folder itself, or the nearest above it, that Qt can show.
QString nearestShown(const QString &folder)
{
    QString up = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!opensAsShown(up) && up != QFileInfo(up).path())
        up = QFileInfo(up).path();
    return up;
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

QString Browse_Folder(bool anyName)
{
    DirSettings &s = state();
    if (s.flags == 0)
        s.flags = kReturnOnlyFsDirs;

    FolderChooser dialog(s.owner.data(), s.title, anyName);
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
    if (!s.init.isEmpty() && init.isDir() && (!anyName || opensAsShown(s.init)))
        dialog.setDirectory(QDir::cleanPath(init.absoluteFilePath()));
    else if (anyName && FolderEntries::isFolder(s.init))
        // A folder Qt cannot read the name of: the nearest folder above it
        // that Qt can show, where it is listed below Qt's own list.
        dialog.setDirectory(nearestShown(s.init));
    else
        dialog.setDirectory(QDir::homePath());
    dialog.showUnreadFolders();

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
    // Qt's choice by its own reading, as the programs show it: a folder
    // really named 「F<FF>」 comes back as 「F<3C>FF>」, as it is listed, so
    // that it is never taken for the folder named F and the byte FF.
    if (anyName)
        return FolderEntries::shownPath(QFile::encodeName(QDir::cleanPath(picked.absoluteFilePath())));
    return QDir::cleanPath(picked.absoluteFilePath());
}
