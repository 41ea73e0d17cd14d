// Qt's own dialogs speak Japanese once the programs' start-up has put Qt's
// translation in force, whatever the locale the tests run in (C.UTF-8): the
// code input box's buttons, the folder chooser and the print dialog.
#include "qttranslation.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestQtTranslation : public QObject
{
    Q_OBJECT

    static QString buttonText(QDialogButtonBox *box, QDialogButtonBox::StandardButton which)
    {
        QPushButton *b = box ? box->button(which) : nullptr;
        return b ? b->text() : QStringLiteral("(none)");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QtTranslation::installJapanese());
        // Once is enough: a second call installs nothing more.
        QVERIFY(QtTranslation::installJapanese());
        QCOMPARE(QApplication::instance()->findChildren<QTranslator *>().size(), 1);
    }

    void theInputBoxButtons()
    {
        // The code input box as the frame's menus build it.
        QInputDialog box;
        box.setWindowTitle(QStringLiteral("銘柄コード入力"));
        box.setLabelText(QStringLiteral("銘柄コード４桁を入力してください。"));
        box.show();
        auto *buttons = box.findChild<QDialogButtonBox *>();
        QCOMPARE(buttonText(buttons, QDialogButtonBox::Cancel), QStringLiteral("キャンセル"));
        QCOMPARE(buttonText(buttons, QDialogButtonBox::Ok), QStringLiteral("OK"));
    }

    void theFolderChooser()
    {
        QFileDialog dialog(nullptr, QStringLiteral("エクセル出力フォルダ選択"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.show();
        auto *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QCOMPARE(lookIn->text(), QCoreApplication::translate("QFileDialog", "Look in:"));
        QVERIFY2(lookIn->text() != QLatin1String("Look in:"), qPrintable(lookIn->text()));
        const QDialogButtonBox *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QCOMPARE(buttonText(const_cast<QDialogButtonBox *>(buttons), QDialogButtonBox::Cancel),
                 QStringLiteral("キャンセル"));
        // The detail view's column names, and the kind of a folder in it.
        auto *view = dialog.findChild<QAbstractItemView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("名前"));
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("2003年")));
        dialog.setDirectory(folder.path());
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
        QCOMPARE(view->model()->index(0, 2, view->rootIndex()).data().toString(), QStringLiteral("フォルダ"));
    }

    void thePrintDialog()
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        dialog.show();
        QVERIFY2(dialog.windowTitle() != QLatin1String("Print"), qPrintable(dialog.windowTitle()));
        QStringList english;
        for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
            if (b->isVisible()
                && QStringList{QStringLiteral("&Print"), QStringLiteral("Print"), QStringLiteral("Cancel"),
                               QStringLiteral("&Options >>"), QStringLiteral("P&roperties"),
                               QStringLiteral("Properties")}
                       .contains(b->text()))
                english << b->text();
        QCOMPARE(english, QStringList());
    }
};

QTEST_MAIN(TestQtTranslation)
#include "test_qttranslation.moc"
