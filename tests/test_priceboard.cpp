// The price boards in the running frame, as a user meets them: a board opened
// by its code from each quote source, its refresh and snapshots, the alert
// gradient and the price-watch dialog, the large view, the minute timers, the
// Nikkei average in the title, and pages that never come.
#include "boardquote.h"
#include "clock.h"
#include "closewhilewaiting.h"
#include "database.h"
#include "forms.h"
#include "frmcheckprice.h"
#include "frmkabrelo.h"
#include "frmprice.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "netfetch.h"
#include "portalserver.h"
#include "priceboards.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "statuspanels.h"
#include "framesupport.h"
#include "testenv.h"
#include "twips.h"
#include "vbcolorui.h"
#include "windowopeners.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest>

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QVariant scalar(const QString &sql, const QVariantList &values = {})
{
    return Database::scalar(KabuDB(), sql, values);
}

void run(const QString &sql, const QVariantList &values = {})
{
    QString error;
    QVERIFY2(Database::exec(KabuDB(), sql, values, &error), qPrintable(error));
}

int zarabaRows(const QString &code)
{
    return scalar(u("SELECT COUNT(*) FROM ZARABA WHERE SCODE = ?"), {code}).toInt();
}

QByteArray fixturePage(const char *name)
{
    QFile f(TestEnv::fixture(QStringLiteral("quotes/") + QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QColor textColour(QLabel *l)
{
    return l->palette().color(QPalette::WindowText);
}

QMdiSubWindow *subOf(QWidget *w)
{
    return qobject_cast<QMdiSubWindow *>(w->parentWidget());
}

} // namespace

class TestPriceBoard : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    PortalServer *m_server = nullptr;

    // The requests of the boards: the home browser's page may be asked for
    // at any time, later on a busy machine.
    QStringList boardRequests() const
    {
        QStringList out = m_server->requests();
        out.removeAll(QStringLiteral("/home.html"));
        return out;
    }

    mdiKabrelo *loadFrame()
    {
        mdiKabrelo *frame = activeFrame();
        // The timers tick only when a test makes them.
        frame->Timer1->stop();
        frame->Timer2->stop();
        return frame;
    }

    // The board command by code, answered as a user answers its input box.
    frmPrice *boardByCode(mdiKabrelo *frame, const QString &code)
    {
        ModalAnswer::act([code](QWidget *w) {
            w->findChild<QLineEdit *>()->setText(code);
            ModalAnswer::click(w, QStringLiteral("OK"));
        });
        frame->menuEntry(QStringLiteral("mnuVPCode"))->trigger();
        return qobject_cast<frmPrice *>(frame->activeChild());
    }

    void refresh(frmPrice *board) { Update_PriceBord(int(Forms::all().indexOf(board))); }

    void tickOnce(QTimer *timer)
    {
        timer->setSingleShot(true);
        timer->setInterval(1);
        timer->start();
        QTest::qWait(30);
        QTRY_VERIFY(!timer->isActive());
    }

    // The board minute and the Nikkei minute both come every minute, from
    // a weekday's 10:00, with the Nikkei shown in the title.
    static void bothMinutesEveryMinute(mdiKabrelo *frame)
    {
        PriceUpdate = 0;
        PriceTime = 1;
        DowUpdate = 0;
        DowTime = 1;
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(10, 0)));
        frame->menuEntry(QStringLiteral("mnuMDow"))->setChecked(true);
    }

private slots:
    void initTestCase()
    {
        m_env = new TestEnv;
        m_env->installDeliveredDb();
        m_server = new PortalServer;
        qputenv("KABRELO_NET_BASE", m_server->baseUrl().toUtf8());
        m_server->serve("/home.html", "<html><body>home</body></html>");
        const QString q = QStringLiteral("quotes/");
        m_server->serveFile("/sjis/7203", TestEnv::fixture(q + "stock_sjis.html"));
        m_server->serveFile("/euc/6758", TestEnv::fixture(q + "stock_euc.html"));
        m_server->serveFile("/nofundamentals/1332", TestEnv::fixture(q + "stock_nofundamentals.html"));
        m_server->serveFile("/finance/stock_search/?req_key=7203&page=0&num=25", TestEnv::fixture(q + "excite.html"));
        m_server->serveFile("/View?qt=7203&sv=ST&pg=basic_view.html", TestEnv::fixture(q + "infoseek.html"));
        m_server->serveFile("/money/results2.html?u0=7203&u1=&u2=0&u3=0", TestEnv::fixture(q + "lycos.html"));
        m_server->serveFile("/q?s=%5EN225&d=1d", TestEnv::fixture(q + "nikkei.html"));
        m_server->serveFile("/q?s=^N225&d=1d", TestEnv::fixture(q + "nikkei.html"));
        m_server->serveFile("/index/0000", TestEnv::fixture(q + "stock_sjis.html"));
        m_server->stall("/stall");
        for (const char *code : {"1332", "130A", "9999", "99990"})
            m_server->serveFile(QStringLiteral("/held/") + QLatin1String(code), TestEnv::fixture(q + "stock_sjis.html"));

        QString error;
        QVERIFY2(KabuDatabase::open(KabuDatabase::path(), &error), qPrintable(error));
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), Clock::today(), &error), qPrintable(error));
        run(u("UPDATE URL SET URL1 = ? WHERE SCODE = '7203'"), {m_server->url("/sjis/7203")});
        run(u("UPDATE URL SET URL1 = ? WHERE SCODE = '6758'"), {m_server->url("/euc/6758")});
        run(u("UPDATE URL SET URL1 = ? WHERE SCODE = '0000'"), {m_server->url("/index/0000")});
        run(u("UPDATE URL SET URL1 = ? WHERE SCODE = '1332'"), {m_server->url("/nofundamentals/1332")});
    }

    void cleanupTestCase()
    {
        KabuDatabase::close();
        delete m_server;
        delete m_env;
    }

    void init()
    {
        freshSettings(m_server->url("/home.html"));
        resetSettingsValues();
        loadSettingsFirstHalf();
        loadSettingsSecondHalf();
        Timeout = 5;
        ModalAnswer::takeSeen();
        run(u("DELETE FROM TARGET"));
        run(u("DELETE FROM ZARABA"));
        run(u("DELETE FROM ZARABA_NEW"));
        run(u("DELETE FROM SHIHYOU"));
        QString error;
        QVERIFY2(openKabuDbIfClosed(&error), qPrintable(error));
    }

    void cleanup()
    {
        Clock::reset();
        if (mdiKabrelo *frame = mdiKabrelo::existing()) {
            frame->mdiArea()->closeAllSubWindows();
            delete frame;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QString error;
        openKabuDbIfClosed(&error);
    }

    void boardByCodeFromEachSource_data()
    {
        QTest::addColumn<int>("importUrl");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("parValue"); // the large-view box the first fill writes
        QTest::newRow("default portal, Shift-JIS") << 0 << "7203" << "/sjis/7203" << "15(+0.4%)" << u("50円");
        QTest::newRow("default portal, EUC-JP") << 0 << "6758" << "/euc/6758" << "15(+0.4%)" << u("50円");
        QTest::newRow("Excite") << 1 << "7203" << "/finance/stock_search/?req_key=7203&page=0&num=25" << "15(+0.4%)"
                                << "";
        QTest::newRow("Infoseek") << 2 << "7203" << "/View?qt=7203&sv=ST&pg=basic_view.html" << "15(+0.4%)" << "";
        QTest::newRow("Lycos") << 3 << "7203" << "/money/results2.html?u0=7203&u1=&u2=0&u3=0" << "15(+0.4%)" << "";
    }

    void boardByCodeFromEachSource()
    {
        QFETCH(int, importUrl);
        QFETCH(QString, code);
        QFETCH(QString, address);
        ImportURL = qint16(importUrl);
        // Fundamentals stored earlier, which a quote without them must leave alone.
        run(u("INSERT INTO SHIHYOU (SCODE, GAK) VALUES (?, 77)"), {code});
        mdiKabrelo *frame = loadFrame();
        frmPrice *board = boardByCode(frame, code);
        QVERIFY(board);
        QCOMPARE(board->objectName(), QStringLiteral("frmPrice"));
        const QString name = scalar(u("SELECT NAME FROM COMPANY WHERE SCODE = ?"), {code}).toString();
        QCOMPARE(board->windowTitle(), code + name);
        QCOMPARE(board->lblCod->text(), code);
        QCOMPARE(board->lblCod->property("Tag").toString(), QStringLiteral("1")); // Tokyo
        QCOMPARE(board->lblName->property("Tag").toString(), QStringLiteral("1")); // first section
        QCOMPARE(board->lblURL->text(), m_server->url(address));
        QCOMPARE(board->lblGen->text(), QStringLiteral("3,450"));
        QCOMPARE(board->lblYes->text().remove(','), QStringLiteral("3435"));
        QTEST(board->lblPluMai->text(), "change");
        QCOMPARE(textColour(board->lblPluMai), QColor(255, 0, 0));
        QTEST(board->lblGAK->text(), "parValue");
        QCOMPARE(board->Tag(), QString::number(FormCount));
        // Opening a board stores nothing.
        QCOMPARE(zarabaRows(code), 0);

        refresh(board);
        QCOMPARE(zarabaRows(code), 1);
        QCOMPARE(scalar(u("SELECT E_PRICE FROM ZARABA_NEW WHERE SCODE = ?"), {code}).toInt(), 3450);
        QCOMPARE(scalar(u("SELECT S_PRICE FROM ZARABA_NEW WHERE SCODE = ?"), {code}).toInt(), 3450);
        // The default portal's page brings the fundamentals; a portal class none.
        QCOMPARE(scalar(u("SELECT GAK FROM SHIHYOU WHERE SCODE = ?"), {code}).toInt(), importUrl == 0 ? 50 : 77);
        refresh(board);
        QCOMPARE(zarabaRows(code), 2);
        QCOMPARE(scalar(u("SELECT COUNT(*) FROM ZARABA_NEW WHERE SCODE = ?"), {code}).toInt(), 1);
        QCOMPARE(frame->Status->panelText(3), QString());
    }

    // A page with a price but none of the fundamentals (a changed or cut
    // page) reads every fundamental as 0: the quote is stored, the stock's
    // stored fundamentals are kept.
    void pageWithoutFundamentalsKeepsTheStoredOnes()
    {
        run(u("INSERT INTO SHIHYOU (SCODE, GAK, SEPS) VALUES ('1332', 50, 12345)"));
        mdiKabrelo *frame = loadFrame();
        frmPrice *board = boardByCode(frame, "1332");
        QVERIFY(board);
        QCOMPARE(board->lblGen->text(), QStringLiteral("3,450"));
        refresh(board);
        QCOMPARE(zarabaRows("1332"), 1);
        QCOMPARE(scalar(u("SELECT E_PRICE FROM ZARABA_NEW WHERE SCODE = '1332'")).toInt(), 3450);
        QCOMPARE(scalar(u("SELECT GAK FROM SHIHYOU WHERE SCODE = '1332'")).toInt(), 50);
        QCOMPARE(scalar(u("SELECT SEPS FROM SHIHYOU WHERE SCODE = '1332'")).toDouble(), 12345.0);
        QCOMPARE(scalar(u("SELECT COUNT(*) FROM SHIHYOU WHERE SCODE = '1332'")).toInt(), 1);
    }

    // A board opened from the list picker on an older register's 99990
    // (9999 beside it), on 130A and on 1332 stores its quotes, fundamentals
    // and alert levels under its own code; a board opened later by the code
    // typed in full-width forms is that stock's and starts with its levels.
    void aBoardStoresUnderItsOwnCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::newRow("four digits") << "1332" << "１３３２";
        QTest::newRow("digits and a letter") << "130A" << "１３０ａ";
        QTest::newRow("an older register's five digits") << "99990" << "９９９９０";
    }
    void aBoardStoresUnderItsOwnCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        const QVariant kept = scalar(u("SELECT URL1 FROM URL WHERE SCODE = '1332'"));
        const auto restore = qScopeGuard([&] {
            removeOlderCodes();
            run(u("UPDATE URL SET URL1 = ? WHERE SCODE = '1332'"), {kept});
        });
        QVERIFY(registerOlderCodes(m_server->url("/held/")));
        run(u("UPDATE URL SET URL1 = ? WHERE SCODE = '1332'"), {m_server->url("/held/1332")});
        const QString name = scalar(u("SELECT NAME FROM COMPANY WHERE SCODE = ?"), {code}).toString();

        mdiKabrelo *frame = loadFrame();
        pickLine(code + QStringLiteral("   ") + name);
        frame->menuEntry(QStringLiteral("mnuVPList"))->trigger();
        auto *board = qobject_cast<frmPrice *>(frame->activeChild());
        QVERIFY(board);
        QCOMPARE(board->windowTitle(), code + name);
        QCOMPARE(board->lblCod->text(), code);
        QCOMPARE(board->lblGen->text(), QStringLiteral("3,450"));

        refresh(board);
        QCOMPARE(zarabaRows(code), 1);
        QCOMPARE(scalar(u("SELECT E_PRICE FROM ZARABA_NEW WHERE SCODE = ?"), {code}).toInt(), 3450);
        QCOMPARE(scalar(u("SELECT GAK FROM SHIHYOU WHERE SCODE = ?"), {code}).toInt(), 50);
        for (const char *table : {"ZARABA", "ZARABA_NEW", "SHIHYOU"})
            QCOMPARE(scalar(u("SELECT COUNT(*) FROM %1 WHERE SCODE <> ?").arg(QLatin1String(table)), {code}).toInt(), 0);

        ModalAnswer::act([stock = code + name](QWidget *w) {
            auto *dialog = qobject_cast<frmCheckPrice *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->lblName->text(), stock);
            dialog->txtPrice[0]->setText(QStringLiteral("3500"));
            dialog->txtPrice[1]->setText(QStringLiteral("3000"));
            dialog->chkRun->setChecked(false);
            ModalAnswer::click(dialog, QStringLiteral("OK"));
        });
        QTest::mouseDClick(board->lblCheck[0], Qt::LeftButton);
        QTRY_COMPARE(board->lblCheck[0]->text(), QStringLiteral("+3500"));
        QCOMPARE(scalar(u("SELECT HEIGHT || '/' || LOW FROM TARGET WHERE SCODE = ?"), {code}).toString(),
                 QStringLiteral("3500/3000"));
        QCOMPARE(scalar(u("SELECT COUNT(*) FROM TARGET")).toInt(), 1);

        frmPrice *again = boardByCode(frame, typed);
        QVERIFY(again && again != board);
        QCOMPARE(again->windowTitle(), code + name);
        QCOMPARE(again->lblCod->text(), code);
        QCOMPARE(again->lblCheck[0]->text(), QStringLiteral("+3500"));
        QCOMPARE(again->lblCheck[1]->text(), QStringLiteral("-3000"));
    }

    void unregisteredOrCancelledCode()
    {
        mdiKabrelo *frame = loadFrame();
        const int windows = int(frame->childWindows().size());
        ModalAnswer::act([](QWidget *w) {
            w->findChild<QLineEdit *>()->setText(QStringLiteral(" 9999 "));
            // The next window is the message.
            ModalAnswer::clickButton(QStringLiteral("OK"));
            ModalAnswer::click(w, QStringLiteral("OK"));
        });
        frame->menuEntry(QStringLiteral("mnuVPCode"))->trigger();
        QVERIFY(ModalAnswer::takeSeen().join("\n").contains(u("入力コードは登録されていません。")));
        QCOMPARE(frame->childWindows().size(), windows);
        ModalAnswer::clickButton(u("Cancel"));
        frame->menuEntry(QStringLiteral("mnuVPCode"))->trigger();
        QCOMPARE(frame->childWindows().size(), windows);
    }

    // The message panel shows the active browser's title. A window opened by
    // code over the home page takes the panel: the home page's title, shown
    // when the command began, does not come back when the command ends.
    void windowOpenedOverTheHomePageTakesTheMessagePanel()
    {
        mdiKabrelo *frame = loadFrame();
        auto *home = qobject_cast<frmKabrelo *>(frame->activeChild());
        QVERIFY(home);
        QTRY_VERIFY(frame->Status->panelText(3).contains(QLatin1String("/home.html")));

        frmPrice *board = boardByCode(frame, "7203");
        QVERIFY(board);
        QCOMPARE(frame->activeChild(), board);
        QCOMPARE(frame->Status->panelText(3), QString());

        // Back on the home page its title shows again; a page opened by code
        // shows its own title, never the home page's.
        frame->mdiArea()->setActiveSubWindow(subOf(home));
        QVERIFY(frame->Status->panelText(3).contains(QLatin1String("/home.html")));
        ModalAnswer::act([](QWidget *w) {
            w->findChild<QLineEdit *>()->setText(QStringLiteral("7203"));
            ModalAnswer::click(w, QStringLiteral("OK"));
        });
        frame->menuEntry(QStringLiteral("mnuVnewLoad"))->trigger();
        auto *page = qobject_cast<frmKabrelo *>(frame->activeChild());
        QVERIFY(page && page != home);
        QCOMPARE(frame->Status->panelText(3), page->LocationName());
        QTRY_COMPARE(frame->Status->panelText(3), QStringLiteral("7203 TOYOTA"));
    }

    void alertGradientAndThePriceWatchDialog()
    {
        run(u("INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES ('7203', 3400, NULL)"));
        mdiKabrelo *frame = loadFrame();
        frmPrice *board = boardByCode(frame, "7203");
        QVERIFY(board);
        QCOMPARE(board->lblCheck[0]->text(), QStringLiteral("+3400"));
        QCOMPARE(board->lblCheck[1]->text(), QString());
        QVERIFY(board->surface().isNull());
        QTest::qWait(200);

        // The price 3,450 has reached the high level: red at the top, blue at the bottom.
        refresh(board);
        QVERIFY(!board->surface().isNull());
        const QImage surface = board->surface().toImage();
        const QColor top = surface.pixelColor(5, 0);
        QVERIFY2(top.red() > 200 && top.blue() < 60, qPrintable(top.name()));
        const QColor bottom = surface.pixelColor(5, surface.height() - 1);
        QVERIFY2(bottom.blue() > 200 && bottom.red() < 60, qPrintable(bottom.name()));

        // Double click: new levels, stored for later boards.
        ModalAnswer::act([](QWidget *w) {
            auto *dialog = qobject_cast<frmCheckPrice *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->lblName->text(), u("7203トヨタ自動車"));
            QCOMPARE(dialog->txtPrice[0]->text(), QStringLiteral("3400"));
            QCOMPARE(dialog->txtPrice[1]->text(), QStringLiteral("3,450")); // no low level: the price
            dialog->txtPrice[0]->setText(QStringLiteral("3500"));
            dialog->txtPrice[1]->clear();
            QTest::keyClicks(dialog->txtPrice[1], QStringLiteral("3a0-0,0"));
            QCOMPARE(dialog->txtPrice[1]->text(), QStringLiteral("3000"));
            dialog->comUuDown[1]->setCurrentIndex(0);
            dialog->chkRun->setChecked(false);
            ModalAnswer::click(dialog, QStringLiteral("OK"));
        });
        QTest::mouseDClick(board->lblCheck[0], Qt::LeftButton);
        QTRY_COMPARE(board->lblCheck[0]->text(), QStringLiteral("+3500"));
        QCOMPARE(board->lblCheck[1]->text(), QStringLiteral("-3000"));
        QCOMPARE(board->lblUpDown[1]->text(), QStringLiteral("0"));
        QVERIFY(board->surface().isNull());
        QCOMPARE(scalar(u("SELECT HEIGHT FROM TARGET WHERE SCODE = '7203'")).toInt(), 3500);
        QCOMPARE(scalar(u("SELECT LOW FROM TARGET WHERE SCODE = '7203'")).toInt(), 3000);
        // Neither level reached now: the refresh paints nothing.
        refresh(board);
        QVERIFY(board->surface().isNull());

        // The close box counts as Cancel: nothing changes, nothing is stored.
        ModalAnswer::act([](QWidget *w) {
            auto *dialog = qobject_cast<frmCheckPrice *>(w);
            dialog->txtPrice[0]->setText(QStringLiteral("9999"));
            dialog->chkRun->setChecked(false);
            dialog->close();
        });
        QTest::mouseDClick(board->lblCheck[1], Qt::LeftButton);
        QCOMPARE(TargetPrice[0], QString());
        QCOMPARE(board->lblCheck[0]->text(), QStringLiteral("+3500"));
        QCOMPARE(scalar(u("SELECT HEIGHT FROM TARGET WHERE SCODE = '7203'")).toInt(), 3500);

        // Kept for this run only: the board changes, TARGET does not.
        ModalAnswer::act([](QWidget *w) {
            auto *dialog = qobject_cast<frmCheckPrice *>(w);
            dialog->txtPrice[0]->setText(QStringLiteral("3600"));
            ModalAnswer::click(dialog, QStringLiteral("OK"));
        });
        QTest::mouseDClick(board->lblCheck[0], Qt::LeftButton);
        QTRY_COMPARE(board->lblCheck[0]->text(), QStringLiteral("+3600"));
        QCOMPARE(scalar(u("SELECT HEIGHT FROM TARGET WHERE SCODE = '7203'")).toInt(), 3500);
    }

    // A long company name in the price-watch dialog is set smaller, never cut off.
    void priceWatchDialogFitsALongName()
    {
        run(u("UPDATE URL SET URL1 = ? WHERE SCODE = '8306'"), {m_server->url("/sjis/7203")});
        mdiKabrelo *frame = loadFrame();
        frmPrice *board = boardByCode(frame, "8306");
        QVERIFY(board);
        QString shown;
        bool fits = false;
        ModalAnswer::act([&](QWidget *w) {
            auto *dialog = qobject_cast<frmCheckPrice *>(w);
            QVERIFY(dialog);
            QLabel *name = dialog->lblName;
            shown = name->text();
            fits = name->fontMetrics().horizontalAdvance(shown) <= name->contentsRect().width();
            ModalAnswer::click(dialog, u("キャンセル"));
        });
        QTest::mouseDClick(board->lblCheck[0], Qt::LeftButton);
        QCOMPARE(shown, board->windowTitle());
        QVERIFY2(fits, qPrintable(shown));
    }

    // Each line of a gradient covers the lines before it on the same row of
    // pixels: the surface is what drawing every line in turn leaves, also
    // with the low level painted over the high one.
    void alertGradientIsEveryLineDrawnInTurn()
    {
        mdiKabrelo *frame = loadFrame();
        frmPrice *board = boardByCode(frame, "7203");
        QVERIFY(board);
        QPixmap expected(board->size());
        expected.fill(Qt::transparent);
        for (bool high : {true, false, true}) {
            board->paintAlertGradient(high);
            QPainter painter(&expected);
            const int width = Twips::toPixels(board->outerSizeTwips().width());
            for (const BoardQuote::GradientLine &line :
                 BoardQuote::alertGradient(board->outerSizeTwips().height(), high))
                painter.fillRect(QRect(0, int(line.y / Twips::PerPixel), width, 1),
                                 VbColor::toQColor(qint32(line.colour)));
            painter.end();
            QCOMPARE(board->surface().toImage(), expected.toImage());
        }
        // Cleared, the surface takes the gradient afresh.
        board->clearSurface();
        board->paintAlertGradient(true);
        QCOMPARE(board->surface().toImage(), expected.toImage());
    }

    // A level still reached at the next refresh leaves the board unpainted:
    // its gradient is already there.
    void theSameGradientAgainRepaintsNothing()
    {
        mdiKabrelo *frame = loadFrame();
        frmPrice *board = boardByCode(frame, "7203");
        QVERIFY(board);
        board->paintAlertGradient(true);
        board->repaint(); // that gradient is on the screen before the paints are counted
        struct PaintCount : QObject
        {
            int n = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                n += e->type() == QEvent::Paint;
                return false;
            }
        } paints;
        board->installEventFilter(&paints);
        board->paintAlertGradient(true);
        QTest::qWait(50);
        QCOMPARE(paints.n, 0);
        board->paintAlertGradient(false);
        QTRY_VERIFY(paints.n > 0);
    }

    // A box whose caption does not fit is set smaller; writing the same
    // caption again leaves it so, unless its font or its size has changed
    // meanwhile.
    void captionsAreFittedAgainOnlyWhenSomethingChanged()
    {
        frmPrice board;
        QLabel *box = board.lblAEPS;
        const QFont base = box->font();
        const QSize size = box->size();
        const QString wide = u("9,999,999,999円");
        frmPrice::setCaption(box, wide);
        const QFont fitted = box->font();
        QVERIFY(fitted.pointSizeF() < base.pointSizeF());
        frmPrice::setCaption(box, wide);
        QCOMPARE(box->font(), fitted);

        box->setFont(base);
        frmPrice::setCaption(box, wide);
        QCOMPARE(box->font(), fitted);

        box->resize(size.width() * 4, size.height());
        frmPrice::setCaption(box, wide);
        QCOMPARE(box->font().pointSizeF(), base.pointSizeF());

        box->resize(size);
        frmPrice::setCaption(box, wide);
        QCOMPARE(box->font(), fitted);
        frmPrice::setCaption(box, u("1円"));
        QCOMPARE(box->font().pointSizeF(), base.pointSizeF());
        QCOMPARE(box->text(), u("1円"));
    }

    void clicksAndTheStockMenu()
    {
        mdiKabrelo *frame = loadFrame();
        frmPrice *board = boardByCode(frame, "7203");
        QVERIFY(board);
        // The board's activation switched the stock commands on.
        QVERIFY(frame->menuEntry(QStringLiteral("mnuMUpdate"))->isEnabled());
        QVERIFY(!frame->menuEntry(QStringLiteral("mnuVModoru"))->isEnabled());
        // Clicks on the alert labels alternate which one is in front.
        QTest::mouseClick(board->lblCheck[0], Qt::LeftButton);
        QCOMPARE(board->childAt(board->lblCheck[0]->geometry().center()), board->lblCheck[1]);
        QTest::mouseClick(board->lblCheck[1], Qt::LeftButton);
        QCOMPARE(board->childAt(board->lblCheck[0]->geometry().center()), board->lblCheck[0]);

        // The right button over the price pops up the frame's stock menu; over a fundamentals box not.
        QTest::mousePress(board->lblGen, Qt::RightButton);
        QTRY_COMPARE(QApplication::activePopupWidget(), frame->menu(QStringLiteral("mnuM")));
        frame->menu(QStringLiteral("mnuM"))->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTest::mousePress(board->lblSTOCKS, Qt::RightButton);
        QTest::qWait(50);
        QVERIFY(!QApplication::activePopupWidget());
        // So does the context-menu key.
        QTest::keyRelease(board, Qt::Key_Menu);
        QTRY_COMPARE(QApplication::activePopupWidget(), frame->menu(QStringLiteral("mnuM")));
        frame->menu(QStringLiteral("mnuM"))->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());

        // Closing one of two boards: the other, active now, keeps the stock commands.
        for (QWidget *w : frame->childWindows())
            if (w != board)
                subOf(w)->close();
        frmPrice *second = boardByCode(frame, "6758");
        QVERIFY(second);
        subOf(second)->close();
        QTRY_COMPARE(frame->activeChild(), board);
        QVERIFY(frame->menuEntry(QStringLiteral("mnuMUpdate"))->isEnabled());
        subOf(board)->close();
        QTRY_VERIFY(!frame->menuEntry(QStringLiteral("mnuMUpdate"))->isEnabled());
    }

    void maximiseSwitchesTheLargeView()
    {
        mdiKabrelo *frame = loadFrame();
        frmPrice *board = boardByCode(frame, "7203");
        QMdiSubWindow *sub = subOf(board);
        QVERIFY(sub);
        QVERIFY(!(sub->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(sub->size(), TwipsRect::toPixels(QSize(BordWidth, BordHeight)));
        sub->showMaximized();
        QTRY_COMPARE(sub->size(), TwipsRect::toPixels(QSize(8760, 7545)));
        QVERIFY(!sub->isMaximized());
        QVERIFY(board->largeView());
        QVERIFY(board->webChart() && board->webChart()->isVisible());
        QCOMPARE(board->webChart()->url().toString(), m_server->url("/chart/3m/7/7203.t.gif"));
        sub->showMaximized();
        QTRY_COMPARE(sub->size(), TwipsRect::toPixels(QSize(BordWidth, BordHeight)));
        QVERIFY(!sub->isMaximized());
        QVERIFY(!board->largeView());
        QVERIFY(!board->webChart()->isVisible());
    }

    void boardTimerRefreshesInsideTheHours()
    {
        mdiKabrelo *frame = loadFrame();
        frmPrice *board = boardByCode(frame, "7203");
        QVERIFY(board);
        PriceUpdate = 0;
        PriceTime = 2;
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(9, 0)));
        m_server->clearLog();
        tickOnce(frame->Timer1);
        const auto pages = [this] { return m_server->requests().filter("/sjis/"); };
        QCOMPARE(pages(), QStringList{}); // one minute of two
        tickOnce(frame->Timer1);
        QCOMPARE(pages(), QStringList{"/sjis/7203"});
        QCOMPARE(zarabaRows("7203"), 1);
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(15, 41)));
        tickOnce(frame->Timer1);
        tickOnce(frame->Timer1);
        QCOMPARE(pages().size(), 1);
        QCOMPARE(zarabaRows("7203"), 1);
    }

    void nikkeiInTheTitle()
    {
        mdiKabrelo *frame = loadFrame();
        DowUpdate = 0;
        DowTime = 1;
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(10, 0)));
        frame->menuEntry(QStringLiteral("mnuMDow"))->setChecked(true);
        tickOnce(frame->Timer2);
        QCOMPARE(frame->windowTitle(), u("日経平均 10,234.56"));
        QCOMPARE(frame->DowCount, qint16(1));

        // Ten readings: the tenth equals the first, so the index's own page is read.
        for (int i = 2; i <= 9; ++i)
            QCOMPARE(Get_Dow225(), QStringLiteral("10,234.56"));
        QCOMPARE(Get_Dow225(), QStringLiteral("3,450"));
        QCOMPARE(frame->DowCount, qint16(10));
        // The cycle starts again.
        QCOMPARE(Get_Dow225(), QStringLiteral("10,234.56"));
        QCOMPARE(frame->DowCount, qint16(1));

        // A page that cannot be had: an empty reading, the status emptied,
        // the cycle advanced and its earlier reading kept.
        const QUrl refused(m_server->refusedUrl());
        qputenv("KABRELO_NET_BASE", QStringLiteral("http://127.0.0.1:%1").arg(refused.port()).toUtf8());
        frame->Status->setPanelText(3, QStringLiteral("kept"));
        const QString reading = Get_Dow225();
        qputenv("KABRELO_NET_BASE", m_server->baseUrl().toUtf8());
        QCOMPARE(reading, QString());
        QCOMPARE(frame->DowCount, qint16(2));
        QCOMPARE(frame->DowHistory[2], QStringLiteral("10,234.56"));
        QCOMPARE(frame->Status->panelText(3), QString());
    }

    // One board's page waits on a portal that never answers; another
    // board's refresh meanwhile gets its own page and shows its quote, and
    // stores it.
    void anotherBoardsPageArrivesWhileOneWaits()
    {
        mdiKabrelo *frame = loadFrame();
        frmPrice *waiting = boardByCode(frame, "7203");
        frmPrice *other = boardByCode(frame, "6758");
        QVERIFY(waiting && other);
        other->lblGen->clear();
        const int stored = zarabaRows("6758");
        waiting->lblURL->setText(m_server->url("/stall"));
        Timeout = 0; // only giving the fetch up ends the wait
        QString shown;
        bool waited = false;
        QTimer::singleShot(100, [&] {
            waited = waiting->IntStock->stillExecuting();
            refresh(other);
            shown = other->lblGen->text();
            NetFetch::cancelWaiting(); // the waiting board's page given up
        });
        refresh(waiting);
        QVERIFY(waited);
        QCOMPARE(shown, QStringLiteral("3,450"));
        QCOMPARE(zarabaRows("6758"), stored + 1);
        QVERIFY(!NetFetch::busy());
    }

    // A board's own refresh waits on a page that never comes (no time-out).
    // Another board and the home page's browser, closed meanwhile, go at
    // once: that refresh uses neither. It ends as usual once its page comes.
    void otherWindowsCloseWhileABoardsOwnPageHangs()
    {
        mdiKabrelo *frame = loadFrame();
        QPointer<QWidget> browser = frame->activeChild();
        frmPrice *hanging = boardByCode(frame, "7203");
        QPointer<frmPrice> other = boardByCode(frame, "6758");
        QVERIFY(qobject_cast<frmKabrelo *>(browser) && hanging && other);
        const QString path = QStringLiteral("/hanging/7203");
        m_server->stall(path);
        hanging->lblURL->setText(m_server->url(path));
        hanging->lblGen->clear();
        const int stored = zarabaRows("7203");
        Timeout = 0;
        int released = 0;
        CloseWhileWaiting user({other, browser},
                               [&] { return hanging->IntStock->stillExecuting() && m_server->requests().contains(path); },
                               [&] { released = m_server->release(path, fixturePage("stock_sjis.html")); });
        refresh(hanging);
        QVERIFY(user.closedAtOnce);
        QVERIFY(user.goneWhileWaiting);
        QCOMPARE(released, 1);
        QCOMPARE(hanging->lblGen->text(), QStringLiteral("3,450"));
        QCOMPARE(zarabaRows("7203"), stored + 1);
        QCOMPARE(frame->Status->panelText(3), QString());
        QVERIFY(!NetFetch::busy());
    }

    // The Nikkei tick comes due while the board timer's page is on the way:
    // it waits for that page instead of failing on it.
    void bothTimersInOneMinute()
    {
        mdiKabrelo *frame = loadFrame();
        frmPrice *board = boardByCode(frame, "7203");
        QVERIFY(board);
        board->lblURL->setText(m_server->url("/stall"));
        Timeout = 1;
        bothMinutesEveryMinute(frame);
        frame->Timer1->setSingleShot(true);
        frame->Timer1->setInterval(1);
        frame->Timer1->start();
        frame->Timer2->setSingleShot(true);
        frame->Timer2->setInterval(200); // comes due while the board's page is awaited
        frame->Timer2->start();
        QTRY_COMPARE(frame->windowTitle(), u("日経平均 10,234.56"));
        QCOMPARE(frame->DowCount, qint16(1));
    }

    void stalledPageGivesUpAndTheProgramStaysResponsive()
    {
        Timeout = 1;
        run(u("INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES ('7203', 3400, 3000)"));
        run(u("UPDATE URL SET URL1 = ? WHERE SCODE = '7203'"), {m_server->url("/stall")});
        mdiKabrelo *frame = loadFrame();
        int ticks = 0;
        QTimer beat;
        connect(&beat, &QTimer::timeout, [&] { ++ticks; });
        beat.start(50);
        QElapsedTimer t;
        t.start();
        frmPrice *board = boardByCode(frame, "7203");
        const qint64 waited = t.elapsed();
        run(u("UPDATE URL SET URL1 = ? WHERE SCODE = '7203'"), {m_server->url("/sjis/7203")});
        QVERIFY(board);
        // The one-second time-out fires, with room for a busy machine.
        QVERIFY2(waited >= 900 && waited < 10000, qPrintable(QString::number(waited)));
        QVERIFY(ticks >= 5); // events ran while the page was awaited
        QCOMPARE(board->lblGen->text(), QString());
        // The stored levels are in place all the same.
        QCOMPARE(board->lblCheck[0]->text(), QStringLiteral("+3400"));
        QCOMPARE(board->lblCheck[1]->text(), QStringLiteral("-3000"));

        // Closed while its refresh waits: it goes once the wait has returned.
        QPointer<frmPrice> watched = board;
        QTimer::singleShot(100, [&] { subOf(watched)->close(); });
        frame->Status->setPanelText(3, QStringLiteral("kept"));
        refresh(board);
        QCOMPARE(frame->Status->panelText(3), QString());
        QCOMPARE(zarabaRows("7203"), 0);
        QTRY_VERIFY(!watched);

        // The frame closed while a board's refresh waits: the fetch is given up at once.
        board = boardByCode(frame, "7203");
        QVERIFY(board);
        board->lblURL->setText(m_server->url("/stall"));
        // No time-out at all: only giving the fetch up ends the wait.
        Timeout = 0;
        QPointer<mdiKabrelo> guard = frame;
        QTimer::singleShot(150, [&] {
            ModalAnswer::clickButton(u("はい"));
            guard->close();
        });
        refresh(board);
        QTRY_VERIFY(!guard);
    }

    // The board timer's walk waits for a board whose portal never answers.
    // Its × gives that page up, as a cancel would: the status bar stops
    // naming the update, the closed board goes at once, and the walk goes on
    // to the other board, which is refreshed; only the close ends that wait.
    void closingABoardWhosePageHangs()
    {
        mdiKabrelo *frame = loadFrame();
        QPointer<frmPrice> hanging = boardByCode(frame, "7203");
        frmPrice *other = boardByCode(frame, "6758");
        QVERIFY(hanging && other);
        hanging->lblURL->setText(m_server->url("/stall"));
        const QString next = QStringLiteral("/hanging/next/6758");
        m_server->stall(next);
        other->lblURL->setText(m_server->url(next));
        other->lblGen->clear();
        const int stored = zarabaRows("6758");
        Timeout = 0;
        PriceUpdate = 0;
        PriceTime = 1;
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(10, 0)));
        m_server->clearLog();
        QString statusWhileHanging;
        bool goneBeforeTheNextPage = false;
        QTimer user;
        connect(&user, &QTimer::timeout, [&] {
            // The user closes once the portal holds the board's request.
            if (!hanging || !hanging->IntStock->stillExecuting() || !m_server->requests().contains("/stall"))
                return;
            user.stop();
            statusWhileHanging = frame->Status->panelText(3);
            subOf(hanging)->close();
        });
        user.start(20);
        // The other board's page comes once the portal holds its request.
        WaitLimit::when([&] { return m_server->requests().contains(next); }, [&] {
            goneBeforeTheNextPage = hanging.isNull();
            m_server->release(next, fixturePage("stock_euc.html"));
        });
        frame->Timer1->setSingleShot(true);
        frame->Timer1->setInterval(1);
        frame->Timer1->start();
        QTRY_VERIFY_WITH_TIMEOUT(!hanging, 60000);
        QTRY_COMPARE(other->lblGen->text(), QStringLiteral("3,450"));
        QVERIFY(goneBeforeTheNextPage);
        QCOMPARE(statusWhileHanging, u("7203トヨタ自動車を更新しています"));
        QTRY_COMPARE(frame->Status->panelText(3), QString());
        QCOMPARE(zarabaRows("6758"), stored + 1);
        QCOMPARE(boardRequests(), (QStringList{"/stall", next}));
        QVERIFY(!NetFetch::busy());
    }

    // The board timer's walk uses the frame and the board whose page it
    // awaits, nothing else: a board it has not reached yet, closed while it
    // waits on another board's page, goes at once, and the walk passes it over.
    void boardClosedDuringTheWalkGoesAtOnce()
    {
        mdiKabrelo *frame = loadFrame();
        frmPrice *hanging = boardByCode(frame, "7203");
        QPointer<frmPrice> other = boardByCode(frame, "6758");
        QVERIFY(hanging && other);
        const QString path = QStringLiteral("/hanging/walk/7203");
        m_server->stall(path);
        hanging->lblURL->setText(m_server->url(path));
        Timeout = 0;
        PriceUpdate = 0;
        PriceTime = 1;
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(10, 0)));
        m_server->clearLog();
        int released = 0;
        CloseWhileWaiting user({other},
                               [&] { return hanging->IntStock->stillExecuting() && m_server->requests().contains(path); },
                               [&] { released = m_server->release(path, fixturePage("stock_sjis.html")); });
        frame->Timer1->setSingleShot(true);
        frame->Timer1->setInterval(1);
        frame->Timer1->start();
        QTRY_VERIFY(released == 1 && !hanging->IntStock->stillExecuting() && !frame->Timer1->isActive());
        QTRY_COMPARE(hanging->lblGen->text(), QStringLiteral("3,450"));
        QVERIFY(user.closedAtOnce);
        QVERIFY(user.goneWhileWaiting);
        QCOMPARE(boardRequests(), QStringList{path});
        QVERIFY(!NetFetch::busy());
    }

    // While the board timer's walk waits for a board's page, or the Nikkei
    // tick for its page, the other windows (the browser, the holdings
    // window, a board) close at once; the page then comes and is shown.
    void otherWindowsCloseAtOnceDuringTheMinuteTicks_data()
    {
        QTest::addColumn<bool>("nikkei");
        QTest::newRow("board walk") << false;
        QTest::newRow("Nikkei tick") << true;
    }

    void otherWindowsCloseAtOnceDuringTheMinuteTicks()
    {
        QFETCH(bool, nikkei);
        mdiKabrelo *frame = loadFrame();
        QPointer<QWidget> browser = frame->activeChild();
        frmPrice *walked = boardByCode(frame, "7203");
        QPointer<frmPrice> other = boardByCode(frame, "6758");
        frame->menuEntry(QStringLiteral("mnuMmystock"))->trigger();
        QPointer<QWidget> holdings;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmMyStock") && w->isVisible())
                holdings = w;
        QVERIFY(qobject_cast<frmKabrelo *>(browser) && walked && other && holdings);
        const QString boardPath = QStringLiteral("/hanging/tick/7203");
        const QStringList nikkeiPaths{QStringLiteral("/q?s=%5EN225&d=1d"), QStringLiteral("/q?s=^N225&d=1d")};
        const QStringList stalled = nikkei ? nikkeiPaths : QStringList{boardPath};
        for (const QString &path : stalled)
            m_server->stall(path);
        walked->lblURL->setText(m_server->url(boardPath));
        Timeout = 0;
        bothMinutesEveryMinute(frame);
        m_server->clearLog();
        const auto awaited = [&] {
            for (const QString &path : stalled)
                if (m_server->requests().contains(path))
                    return true;
            return false;
        };
        int released = 0;
        const QByteArray page = fixturePage(nikkei ? "nikkei.html" : "stock_sjis.html");
        QList<QWidget *> closing{browser, holdings};
        if (nikkei)
            closing << other; // the walk would hold no board either, but refreshes this one
        CloseWhileWaiting user(closing, [&] { return NetFetch::busy() && awaited(); }, [&] {
            for (const QString &path : stalled)
                released += m_server->release(path, page);
        });
        QTimer *timer = nikkei ? frame->Timer2 : frame->Timer1;
        timer->setSingleShot(true);
        timer->setInterval(1);
        timer->start();
        QTRY_VERIFY(released == 1 && !NetFetch::busy() && !timer->isActive());
        QVERIFY(user.closedAtOnce);
        QVERIFY(user.goneWhileWaiting);
        if (nikkei)
            QTRY_COMPARE(frame->windowTitle(), u("日経平均 10,234.56"));
        else
            QTRY_COMPARE(walked->lblGen->text(), QStringLiteral("3,450"));
        frame->menuEntry(QStringLiteral("mnuMDow"))->setChecked(false);
    }

    void frameClosedDuringTheBoardTimersWalk()
    {
        mdiKabrelo *frame = loadFrame();
        frmPrice *first = boardByCode(frame, "7203");
        frmPrice *second = boardByCode(frame, "6758");
        QVERIFY(first && second);
        first->lblURL->setText(m_server->url("/stall"));
        second->lblURL->setText(m_server->url("/stall"));
        // No time-out at all: only giving the fetch up ends the wait.
        Timeout = 0;
        PriceUpdate = 0;
        PriceTime = 1;
        Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(10, 0)));
        m_server->clearLog();
        QPointer<mdiKabrelo> guard = frame;
        QTimer::singleShot(300, [&] {
            ModalAnswer::clickButton(u("はい"));
            guard->close();
        });
        frame->Timer1->setSingleShot(true);
        frame->Timer1->setInterval(1);
        frame->Timer1->start();
        QTRY_VERIFY(!guard);
        // The walk ended with the board being refreshed: the second was never asked for.
        QCOMPARE(m_server->requests().filter("/stall").size(), 1);
    }

    void openersOfTheOtherWindows()
    {
        mdiKabrelo *frame = loadFrame();
        const int windows = int(frame->childWindows().size());
        Show_Chart(QStringLiteral("9999"), QString());
        QCOMPARE(frame->childWindows().size(), windows);
        Show_Chart(QStringLiteral(" 7203 "), QStringLiteral("unused"));
        QWidget *chart = frame->activeChild();
        QCOMPARE(chart->objectName(), QStringLiteral("frmChart"));
        const QString industry =
            scalar(u("SELECT GYOUNAM FROM VEWDATA WHERE SCODE = '7203'")).toString();
        QVERIFY(!industry.isEmpty());
        QCOMPARE(chart->findChild<QLabel *>("lblGyou")->text(), industry);
        QCOMPARE(chart->findChild<QLabel *>("lblMarket")->text(), u("1部"));
        QCOMPARE(frame->ChartWindows.at(frame->ChartWindows.count() - 1), chart);

        const qint32 zaraba = frame->ZarabaCount;
        Show_Zaraba(QStringLiteral("7203"), u("トヨタ自動車"));
        QCOMPARE(frame->activeChild()->objectName(), QStringLiteral("frmZaraba"));
        QCOMPARE(frame->ZarabaCount, zaraba + 1);

        QString address;
        Show_HomePage(5, u("トヨタ自動車"), QStringLiteral("7203"), address);
        QCOMPARE(address, m_server->url("/sjis/7203"));
        auto *browser = qobject_cast<frmKabrelo *>(frame->activeChild());
        QVERIFY(browser);
        QCOMPARE(browser->windowTitle(), u("7203トヨタ自動車"));
        QCOMPARE(frame->BrowserWindows.at(5), browser);
        QCOMPARE(browser->Tag(), QStringLiteral("5"));
        // A slot outside 0 to 999 opens nothing.
        const int now = int(frame->childWindows().size());
        Show_HomePage(1000, QString(), QStringLiteral("7203"), address);
        Show_PriceBord(-1, QString(), QStringLiteral("7203"), address, 0, 0, 1, 1);
        QCOMPARE(frame->childWindows().size(), now);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestPriceBoard test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_priceboard.moc"
