/*
 * Tests the folder browser and the special-folder lookup by answering the real dialog as a user
 * would. Each browse test stores settings with the Set_Dir setters and arms a handler through
 * browse() or ModalAnswer::act. It then calls Browse_Folder, and the handler records what the open
 * QFileDialog shows before clicking its accept or Cancel button. The stored settings outlive a
 * browse, so a later call can change just one of them. The special-folder test points
 * XDG_DATA_HOME and a user-dirs.dirs file at the test root and restores the variable at the end.
 */
#include "basdir.h"
#include "basgetdirectory.h"
#include "modalanswer.h"
#include "testenv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>
#include <QtTest>

namespace {

// Filled from the dialog as it opens, before `act` changes anything, so the fields hold the
// opening state.
struct DialogSeen
{
    bool shown = false;
    QString title;
    QWidget *parent = nullptr;
    QString directory;
    QStringList selected;
};

// Looks at the folder browser, then `act`s on it as a user would.
void browse(DialogSeen &seen, std::function<void(QFileDialog *)> act)
{
    // Every test arms this before calling Browse_Folder; a modal widget that is not a QFileDialog
    // is left alone.
    ModalAnswer::act([&seen, act](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog)
            return;
        seen.shown = true;
        seen.title = dialog->windowTitle();
        seen.parent = dialog->parentWidget();
        // Cleaned and absolute, so it compares exactly with paths built by QDir::filePath, which
        // carry no trailing slash.
        seen.directory = QDir::cleanPath(dialog->directory().absolutePath());
        // Taken before `act`, so this is what accepting straight away would return.
        seen.selected = dialog->selectedFiles();
        act(dialog);
    });
}

void clickChoose(QFileDialog *dialog)
{
    // The accept button is found by its role rather than as a standard button, so its label does
    // not matter; with no accept-role button nothing is clicked.
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    for (QAbstractButton *b : buttons->buttons())
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            b->click();
            return;
        }
}

void clickCancel(QFileDialog *dialog)
{
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed QVERIFY here returns only from this helper, and the calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestFolders : public QObject
{
    Q_OBJECT
private slots:
    void browseOpensAtTheInitialFolder();
    void columnsShowWhole();
    void browseReturnsAnotherFolder();
    void cancelGivesEmptyAndKeepsTheValues();
    void valuesCarryOverToTheNextBrowse();
    void specialFolders();
};

void TestFolders::browseOpensAtTheInitialFolder()
{
    TestEnv env;
    const QString init = QDir(env.root()).filePath(QStringLiteral("csv"));
    QVERIFY(QDir().mkpath(init));
    QWidget owner;
    // Flags read 0 before any browse and 1 after one.
    QCOMPARE(Get_DirSettings().flags, 0);
    Set_DirTitle(QStringLiteral("エクセル出力先ディレクトリ選択"));
    Set_DirOwner(&owner);
    Set_DirRoot(0);
    Set_DirInit(init);

    DialogSeen seen;
    browse(seen, clickChoose);
    QCOMPARE(Browse_Folder(), init);
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("エクセル出力先ディレクトリ選択"));
    QCOMPARE(seen.parent, &owner);
    // The browser shows the initial folder itself, which "OK" at once returns.
    QCOMPARE(seen.directory, init);
    QCOMPARE(seen.selected, QStringList{init});
    QCOMPARE(Get_DirSettings().flags, 1);
}

void TestFolders::columnsShowWhole()
{
    TestEnv env;
    const QString init = QDir(env.root()).filePath(QStringLiteral("out"));
    // One subfolder, so the tree has exactly one row to wait for below.
    QVERIFY(QDir().mkpath(QDir(init).filePath(QStringLiteral("2003年"))));
    Set_DirOwner(nullptr);
    Set_DirInit(init);

    QStringList cut;
    bool looked = false;
    ModalAnswer::act([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog)
            return;
        // Closed whatever is found, so that a failure does not leave the browse waiting.
        const auto cancel = qScopeGuard([dialog] { clickCancel(dialog); });
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view && view->isVisible());
        // The file-system model fills in asynchronously, hence the retrying compare.
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
        QHeaderView *header = view->header();
        // Every column after the names holds its widest text, and all of
        // them lie within the view, none behind its right edge.
        QTRY_VERIFY(header->length() <= view->viewport()->width());
        for (int column = 1; column < header->count(); ++column)
            if (header->sectionSize(column) < static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column))
                cut << view->model()->headerData(column, Qt::Horizontal).toString();
        looked = true;
    });
    // Cancelled by the guard, so the result is empty; the check that matters is `cut`.
    QCOMPARE(Browse_Folder(), QString());
    QVERIFY(looked);
    QCOMPARE(cut, QStringList());
}

void TestFolders::browseReturnsAnotherFolder()
{
    TestEnv env;
    const QString init = QDir(env.root()).filePath(QStringLiteral("a"));
    const QString other = QDir(env.root()).filePath(QStringLiteral("b/c"));
    QVERIFY(QDir().mkpath(init));
    QVERIFY(QDir().mkpath(other));
    Set_DirOwner(nullptr);
    Set_DirInit(init);

    DialogSeen seen;
    browse(seen, [other](QFileDialog *dialog) {
        // The user goes into another folder and chooses it with nothing selected in it.
        dialog->setDirectory(other);
        QTRY_COMPARE(QDir::cleanPath(dialog->directory().absolutePath()), other);
        auto *model = dialog->findChild<QFileSystemModel *>();
        // Once canFetchMore is false, the model has finished listing `other`.
        QTRY_VERIFY(model && model->canFetchMore(model->index(other)) == false);
        auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QTRY_VERIFY(list && name);
        // With no selected row and an empty name field, the dialog's selection falls back to the
        // folder it shows.
        list->clearSelection();
        name->clear();
        QTRY_COMPARE(dialog->selectedFiles(), QStringList{other});
        clickChoose(dialog);
    });
    QCOMPARE(Browse_Folder(), other);
    QCOMPARE(Get_DirSettings().flags, 1);
}

void TestFolders::cancelGivesEmptyAndKeepsTheValues()
{
    TestEnv env;
    QWidget owner;
    Set_DirTitle(QStringLiteral("エクセルインポート・ディレクトリ選択"));
    Set_DirOwner(&owner);
    Set_DirRoot(0);
    // The initial folder is the test root itself.
    Set_DirInit(env.root());

    DialogSeen seen;
    browse(seen, clickCancel);
    QCOMPARE(Browse_Folder(), QString());
    QVERIFY(seen.shown);
    // A cancelled browse leaves title, owner, initial folder and root exactly as they were set.
    const DirSettings after = Get_DirSettings();
    QCOMPARE(after.title, QStringLiteral("エクセルインポート・ディレクトリ選択"));
    QCOMPARE(after.owner.data(), &owner);
    QCOMPARE(after.init, env.root());
    QCOMPARE(after.root, 0);
    QCOMPARE(after.flags, 1);
}

void TestFolders::valuesCarryOverToTheNextBrowse()
{
    TestEnv env;
    const QString init = QDir(env.root()).filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(init));
    QWidget owner;
    Set_DirTitle(QStringLiteral("一回目"));
    Set_DirOwner(&owner);
    Set_DirInit(init);
    DialogSeen first;
    browse(first, clickCancel);
    // The result does not matter here; this first browse only leaves its settings in place for the
    // second.
    Browse_Folder();

    // The second caller sets only the prompt.
    Set_DirTitle(QStringLiteral("二回目"));
    DialogSeen second;
    browse(second, clickChoose);
    // Owner and initial folder come from the first browse, as only the title was set again.
    QCOMPARE(Browse_Folder(), init);
    QCOMPARE(second.title, QStringLiteral("二回目"));
    QCOMPARE(second.parent, &owner);
    QCOMPARE(second.selected, QStringList{init});
}

void TestFolders::specialFolders()
{
    TestEnv env;
    // Kept so the variable can be restored at the end.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QString data = QDir(env.root()).filePath(QStringLiteral("data"));
    const QString docs = QDir(env.root()).filePath(QStringLiteral("文書"));
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    // The documents entry points at a folder that does not exist yet under the test root.
    writeFile(QDir(env.configHome()).filePath(QStringLiteral("user-dirs.dirs")),
              "XDG_DOCUMENTS_DIR=\"" + docs.toUtf8() + "\"\n");

    // The documents folder is named before it exists; a Favorites folder the
    // user does not have is none.
    QCOMPARE(Get_SpecialFolder(5), docs);
    QVERIFY(!QFileInfo::exists(docs));
    // Index 6 stays empty until a Favorites folder exists under the data folder.
    QCOMPARE(Get_SpecialFolder(6), QString());
    QVERIFY(QDir().mkpath(docs));
    QVERIFY(QDir().mkpath(QDir(data).filePath(QStringLiteral("Favorites"))));
    QCOMPARE(Get_SpecialFolder(5), docs);
    QCOMPARE(Get_SpecialFolder(6), QDir(data).filePath(QStringLiteral("Favorites")));
    // Indexes 0 and 7 give an empty string even with both folders present.
    QCOMPARE(Get_SpecialFolder(0), QString());
    QCOMPARE(Get_SpecialFolder(7), QString());

    // An empty saved value is treated as unset and removed rather than written back empty.
    if (oldData.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}

QTEST_MAIN(TestFolders)
#include "test_folders.moc"
