// Qt's own dialogs speak Japanese once the programs' start-up has put Qt's
// translation in force, whatever the locale the tests run in (C.UTF-8): the
// code input box's buttons, the folder chooser and the print dialog with
// its options and the printer's properties.
#include "modalanswer.h"
#include "qttranslation.h"
#include "textwalk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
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

    // The captions and tooltips of a dialog that read as English, page by
    // page of each of its tabbed panels, as a user sees them by clicking the
    // tabs and resting the pointer on its controls.
    static QStringList englishTexts(QWidget *dialog)
    {
        QStringList english;
        auto read = [&](const QString &where, const QString &text) {
            if (readsAsEnglish(text))
                english << where + QLatin1String(": ") + text;
        };
        auto readShown = [&] {
            for (QWidget *w : dialog->findChildren<QWidget *>()) {
                if (!w->isVisibleTo(dialog))
                    continue;
                read(w->objectName() + QLatin1String(" tooltip"), w->toolTip());
                if (auto *l = qobject_cast<QLabel *>(w))
                    read(w->objectName(), l->text());
                else if (auto *b = qobject_cast<QAbstractButton *>(w))
                    read(w->objectName(), b->text());
                else if (auto *g = qobject_cast<QGroupBox *>(w))
                    read(w->objectName(), g->title());
            }
        };
        readShown();
        for (QTabWidget *panel : dialog->findChildren<QTabWidget *>()) {
            if (!panel->isVisibleTo(dialog))
                continue;
            for (int i = 0; i < panel->count(); ++i) {
                read(panel->objectName() + QLatin1String(" tab"), panel->tabText(i));
                if (panel->isTabEnabled(i)) {
                    panel->setCurrentIndex(i);
                    readShown();
                }
            }
        }
        english.removeDuplicates();
        return english;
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
        QString english = englishTexts(&dialog).join(QLatin1Char('\n'));
        QVERIFY2(english.isEmpty(), qPrintable(english));
        // Its options, opened as a user opens them.
        QPushButton *more = nullptr;
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->isVisible() && b->text().endsWith(QLatin1String(">>")))
                more = b;
        QVERIFY(more);
        more->click();
        english = englishTexts(&dialog).join(QLatin1Char('\n'));
        QVERIFY2(english.isEmpty(), qPrintable(english));
        // The printer's properties.
        QPushButton *properties = nullptr;
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->isVisible() && b->text().startsWith(QStringLiteral("プロパティ")))
                properties = b;
        QVERIFY(properties);
        english = QStringLiteral("(not looked at)");
        ModalAnswer::lookAndAnswer([properties] { properties->click(); },
                                   [&](QWidget *w) { english = englishTexts(w).join(QLatin1Char('\n')); });
        QVERIFY2(english.isEmpty(), qPrintable(english));
    }
};

QTEST_MAIN(TestQtTranslation)
#include "test_qttranslation.moc"
