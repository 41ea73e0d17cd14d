// Every window and dialog of Kabrelo at its designed size, read as a user
// reads it: each label, button, option, frame caption and tab shows its text
// whole and at 8 points or more; every control lies inside its parent, every
// child window inside the workspace, no text runs over its frame's lines or
// shows partly from under what stands in front of it, and every title bar is
// wide enough for its title. The windows open as the frame opens them, over
// the delivered database, with a board filled from a portal page.
#include "clock.h"
#include "database.h"
#include "forms.h"
#include "framesupport.h"
#include "frmabout.h"
#include "frmaddavg.h"
#include "frmchace.h"
#include "frmchart.h"
#include "frmchartcustomize.h"
#include "frmcheckprice.h"
#include "frmcreateweek.h"
#include "frmdaytrade2.h"
#include "frmichiran.h"
#include "frmiemark.h"
#include "frmimport.h"
#include "frmimportselect.h"
#include "frminfo.h"
#include "frmkabrelo.h"
#include "frmmsearch.h"
#include "frmmsgbox.h"
#include "frmmwizard.h"
#include "frmmystock.h"
#include "frmoption.h"
#include "frmprice.h"
#include "frmpricelist.h"
#include "frmpsearch.h"
#include "frmsaveurl.h"
#include "frmzaraba.h"
#include "kabrelowindows.h"
#include "kabudb.h"
#include "layoutwalk.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "qttranslation.h"
#include "msgbox.h"
#include "msgboxpictures.h"
#include "portalserver.h"
#include "programlook.h"
#include "registervalues.h"
#include "settingsvalues.h"
#include "tables.h"
#include "tabstrip.h"
#include "testenv.h"
#include "textwalk.h"
#include "toolbarcustomize.h"
#include "usermsgbox.h"
#include "vbfont.h"
#include "windowopeners.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QAbstractButton>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <cmath>
#include <tuple>

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Texts the windows cut or scroll on purpose, and controls placed outside
// their room on purpose, by name ("window/control" or "control"), each with
// the reason. Grid cells and list rows are left out by the walk itself;
// nothing else is cut or placed so on purpose today.
const QHash<QString, QString> &exempt()
{
    static const QHash<QString, QString> names;
    return names;
}

} // namespace

class TestWindowTexts : public QObject
{
    Q_OBJECT
    KabreloWindows m_windows;
    QStringList m_faults;

    // Walks the window as it stands and keeps what is wrong with its texts.
    // With KABRELO_SHOTS naming a folder, a picture of each window walked is
    // left there to look at.
    void walk(QWidget *window)
    {
        m_faults << textFaults(window, exempt()) << layoutFaults(window, exempt());
        const QString shots = qEnvironmentVariable("KABRELO_SHOTS");
        if (shots.isEmpty())
            return;
        QWidget *shown = qobject_cast<QMdiSubWindow *>(window->parentWidget()) ? window->parentWidget() : window;
        shown->grab().save(QDir(shots).filePath(QStringLiteral("%1_%2.png").arg(window->objectName()).arg(++m_shot)));
    }
    int m_shot = 0;

    // Walks a dialog opened modally by `open`, then answers it with `button`
    // (or closes it).
    void walkModal(const std::function<void()> &open, const QString &button = QString())
    {
        ModalAnswer::lookAndAnswer(open, [this](QWidget *w) { walk(w); }, button);
    }

    void verifyWhole()
    {
        const QStringList faults = std::exchange(m_faults, {});
        for (const QString &fault : faults)
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }

    // The child window's title bar shows the program's emblem, not the toolkit's logo.
    static bool showsProgramIcon(QWidget *child)
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(child->parentWidget());
        return sub && sub->windowIcon().pixmap(32).toImage() == QIcon(msgBoxPicture(0)).pixmap(32).toImage();
    }

private slots:
    void initTestCase()
    {
        m_windows.start();
        if (QTest::currentTestFailed())
            return;
        // Qt's own buttons read as the program shows them: in Japanese.
        QVERIFY(QtTranslation::installJapanese());
        useProgramLook();
        // Three months of a large stock's prices, with figures as long as real ones.
        const QString insert = u("INSERT INTO PRICE_LIST2003 (YMD, Scode, Name, Market, Stt, Hi, Low, \"End\", Yes, "
                                 "Ritu, Stock, Yhi, Yhmd, Yli, Ylmd, GyouID, Gakumen, Kenri) "
                                 "VALUES (?, ?, ?, '1', ?, ?, ?, ?, ?, ?, ?, 3990, '01/06', 2805, '03/14', '16', '50', '')");
        QString error;
        int n = 0;
        for (QDate d(2003, 1, 6); d <= QDate(2003, 3, 14); d = d.addDays(1)) {
            if (d.dayOfWeek() > 5)
                continue;
            const int close = 3500 + int(400 * std::sin(n++ / 6.0));
            for (const auto &[code, name, scale] : {std::tuple{"7203", "トヨタ自動車", 1}, std::tuple{"1332", "日本水産", 10}})
                QVERIFY2(Database::exec(KabuDB(), insert,
                                        {d.toString(Qt::ISODate), u(code), u(name), close / scale - 20, close / scale + 35,
                                         close / scale - 45, close / scale, u("+25"), 0.71, 12345600 / scale},
                                        &error),
                         qPrintable(error));
        }
        QVERIFY(m_windows.frame());
    }

    void cleanupTestCase() { m_windows.finish(); }

    void cleanup() { KabreloWindows::closeChildren(); }

    void frameAndBrowser()
    {
        mdiKabrelo *f = m_windows.frame();
        f->resize(1024, 768);
        walk(f);
        frmKabrelo *browser = f->newBrowserWindow();
        walk(browser);
        QVERIFY(showsProgramIcon(browser));
        // The page's own menu, as a right click brings it over the page, a
        // link, a picture or a text box, reads Japanese too.
        for (QWebEnginePage::WebAction entry :
             {QWebEnginePage::Back, QWebEnginePage::Forward, QWebEnginePage::Reload, QWebEnginePage::SavePage,
              QWebEnginePage::ViewSource, QWebEnginePage::OpenLinkInNewTab, QWebEnginePage::OpenLinkInNewWindow,
              QWebEnginePage::DownloadLinkToDisk, QWebEnginePage::CopyLinkToClipboard,
              QWebEnginePage::DownloadImageToDisk, QWebEnginePage::CopyImageToClipboard,
              QWebEnginePage::CopyImageUrlToClipboard, QWebEnginePage::Undo, QWebEnginePage::Redo,
              QWebEnginePage::Cut, QWebEnginePage::Copy, QWebEnginePage::Paste,
              QWebEnginePage::PasteAndMatchStyle, QWebEnginePage::SelectAll}) {
            const QString caption = browser->WebStock->pageAction(entry)->text();
            if (readsAsEnglish(caption))
                m_faults << QStringLiteral("frmKabrelo/WebStock: its menu reads \"%1\"").arg(caption);
        }
        walkModal([f] { frmToolbarCustomize(f->findChild<QToolBar *>(), f).exec(); });
        frmIEmark *marks = frmIEmark::showWindow();
        QVERIFY(marks);
        walk(marks);
        verifyWhole();
    }

    void boardAndPriceWatch()
    {
        // The board command by code, answered as a user answers its input box.
        ModalAnswer::act([this](QWidget *w) {
            walk(w);
            w->findChild<QLineEdit *>()->setText(QStringLiteral("7203"));
            ModalAnswer::click(w, QStringLiteral("OK"));
        });
        m_windows.frame()->menuEntry(QStringLiteral("mnuVPCode"))->trigger();
        auto *board = qobject_cast<frmPrice *>(m_windows.activeChild());
        QVERIFY(board);
        QTRY_VERIFY(!board->lblGen->text().isEmpty());
        walk(board);
        QVERIFY(showsProgramIcon(board));
        // The large view shows the whole grid.
        qobject_cast<QMdiSubWindow *>(board->parentWidget())->showMaximized();
        QApplication::processEvents();
        walk(board);
        frmCheckPrice watch;
        watch.show();
        walk(&watch);
        verifyWhole();
    }

    void registerWindows()
    {
        EditSCode = QStringLiteral("7203");
        {
            frmSaveURL editor;
            editor.show();
            walk(&editor);
        }
        EditSCode.clear();
        {
            frmMwizard wizard;
            wizard.show();
            // Each page in turn, as Next brings it.
            for (int page = 0; page < 6; ++page) {
                for (int i = 0; i < 6; ++i)
                    wizard.picInput[i]->setVisible(i == page);
                walk(&wizard);
            }
        }
        {
            frmIchiran picker;
            picker.show();
            walk(&picker);
        }
        {
            frmMSearch search;
            search.show();
            walk(&search);
        }
        frmChace *tracked = frmChace::showWindow();
        QVERIFY(tracked);
        walk(tracked);
        verifyWhole();
    }

    void importDialogs()
    {
        {
            frmImport csv;
            csv.show();
            walk(&csv);
        }
        {
            frmImportSelect closing;
            closing.show();
            walk(&closing);
        }
        {
            frmCreateWeek week;
            week.show();
            walk(&week);
            // The date boxes show a whole date (text boxes are not walked).
            for (QLineEdit *box : {week.txtFrom, week.txtTo}) {
                box->setText(QStringLiteral("2003/03/14"));
                QVERIFY2(VbFont::textFits(box), qPrintable(box->objectName()));
            }
        }
        verifyWhole();
    }

    void priceListAndFind()
    {
        m_windows.frame()->menuEntry(QStringLiteral("mnuCList"))->trigger();
        frmPriceList *list = frmPriceList::existing();
        QVERIFY(list);
        walk(list);
        m_windows.frame()->menuEntry(QStringLiteral("mnuCFind"))->trigger();
        QWidget *find = KabreloWindows::lastLoaded(QStringLiteral("frmPSearch"));
        QVERIFY(find);
        walk(find);
        find->close();
        verifyWhole();
    }

    void dayTradeAndIntraday()
    {
        m_windows.frame()->menuEntry(QStringLiteral("mnuMTrade"))->trigger();
        frmDayTrade2 *monitor = frmDayTrade2::existing();
        QVERIFY(monitor);
        walk(monitor);
        monitor->close();
        QTRY_VERIFY(!frmDayTrade2::existing());
        Show_Zaraba(QStringLiteral("7203"), u("トヨタ自動車"));
        QWidget *intraday = m_windows.activeChild();
        QVERIFY(intraday && intraday->objectName() == QLatin1String("frmZaraba"));
        walk(intraday);
        QVERIFY(showsProgramIcon(intraday));
        verifyWhole();
    }

    void holdings()
    {
        // Two open trades with long figures; their value at the last close fills the last columns.
        QString error;
        for (int n : {1, 2})
            QVERIFY2(Database::exec(KabuDB(),
                                    u("INSERT INTO MYSTOCK (SCODE, ORDERCOUNT, KYMD, URIKAI, KAINE, MANY, KTESUURYOU, "
                                      "TAXSELECT) VALUES ('7203', ?, '2003-01-06', 0, 3455, 12000, 12600, 0)"),
                                    {n}, &error),
                     qPrintable(error));
        frmMyStock *w = frmMyStock::showWindow();
        QVERIFY(w);
        QTRY_VERIFY(w->fgrDetail->rowCount() >= 2);
        walk(w);
        // The grid's columns, the last one "時価損益" with them, stand within the grid.
        QHeaderView *heading = w->fgrDetail->horizontalHeader();
        QCOMPARE(heading->count(), 12);
        QVERIFY2(heading->length() <= w->fgrDetail->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(heading->length()).arg(w->fgrDetail->viewport()->width())));
        verifyWhole();
    }

    void optionsEveryPage()
    {
        loadSettingsFirstHalf();
        loadSettingsSecondHalf();
        frmOption d;
        d.setWindowModality(Qt::NonModal);
        d.show();
        for (int i = 0; i < d.TabStrip1->count(); ++i) {
            d.TabStrip1->setCurrentIndex(i);
            walk(&d);
        }
        // A system colour's number shows whole in the colour boxes.
        for (QLineEdit *box : {d.txtForeColor, d.txtBackColor, d.txtBForeColor, d.txtBBackColor}) {
            box->setText(QString::number(qint32(0x80000010)));
            QVERIFY2(VbFont::textFits(box) && box->font().pointSizeF() >= VbFont::smallestPoints,
                     qPrintable(box->objectName()));
        }
        verifyWhole();
    }

    void aboutTipsAndMessageBox()
    {
        {
            frmAbout about;
            about.show();
            walk(&about);
        }
        {
            frmInfo tips;
            tips.show();
            walk(&tips);
        }
        walkModal([] { userMsgBox(u("データベースを最適化しますか？"), 36, QString()); }, u("いいえ"));
        // A failing routine's report: a short text under a longer title.
        walkModal([] { Vb::SystemError(QStringLiteral("Form_Load")); }, QStringLiteral("OK"));
        verifyWhole();
    }

    void chartAndItsDialogs()
    {
        Show_Chart(QStringLiteral("7203"), QString());
        QWidget *chart = m_windows.activeChild();
        QVERIFY(chart && chart->objectName() == QLatin1String("frmChart"));
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        walk(chart);
        QVERIFY(showsProgramIcon(chart));
        {
            frmChartCustomize settings;
            settings.show();
            for (int i = 0; i < settings.TabStrip1->count(); ++i) {
                QTest::mouseClick(settings.TabStrip1->tab(i), Qt::LeftButton);
                walk(&settings);
            }
        }
        {
            frmAddAvg average;
            average.show();
            walk(&average);
        }
        verifyWhole();
    }
};

QTEST_MAIN(TestWindowTexts)
#include "test_windowtexts.moc"
