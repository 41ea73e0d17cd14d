// The tracked-stock editor in a workspace of the test's own, without the
// frame: it opens as the workspace's child, reports in the workspace's
// message panel, opens stock windows through the workspace's openers, and
// its window menu arranges the workspace. Built against the register's
// windows alone, so the test also shows that they need nothing of the frame.
#include "freshkabudb.h"
#include "frmchace.h"
#include "kabudb.h"
#include "mdiworkspace.h"
#include "settingsvalues.h"
#include "testenv.h"
#include "windowslots.h"

#include <QAction>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QtTest>

namespace {

// Writes down what the windows ask of it.
class TestWorkspace : public MdiWorkspace
{
public:
    TestWorkspace()
    {
        m_area = new QMdiArea;
        setCentralWidget(m_area);
        registerWorkspace(this);
    }
    QStringList calls;
    // Every text the message panel showed, in turn.
    QStringList messages;

    QString panelText(int panel) const override { return m_panels.value(panel); }
    void setPanelText(int panel, const QString &text) override
    {
        m_panels[panel] = text;
        if (panel == 3)
            messages << text;
    }
    QAction *menuEntry(const QString &name) const override { return findChild<QAction *>(name); }
    QMenu *menu(const QString &name) const override { return findChild<QMenu *>(name); }
    QMdiArea *mdiArea() const override { return m_area; }
    QMdiSubWindow *showChild(QWidget *window) override
    {
        QMdiSubWindow *sub = m_area->addSubWindow(window);
        window->show();
        m_area->setActiveSubWindow(sub);
        return sub;
    }
    void Arrange(int arrangement) override { calls << QStringLiteral("arrange %1").arg(arrangement); }
    void Show_HomePage(qint32 slot, const QString &name, const QString &code, QString &url) override
    {
        calls << QStringLiteral("page %1 %2 %3 %4").arg(slot).arg(name, code, url);
    }
    void Show_PriceBord(qint32 slot, const QString &name, const QString &code, const QString &url, qint32 height,
                        qint32 low, qint16 plase, qint16 market) override
    {
        // What the message panel shows while the board opens.
        calls << QStringLiteral("board %1 %2 %3 %4 %5 %6 [%7]")
                     .arg(slot)
                     .arg(name, code)
                     .arg(height)
                     .arg(low)
                     .arg(QString::number(plase) + " " + QString::number(market), panelText(3));
        Q_UNUSED(url);
    }
    void Show_Zaraba(const QString &code, const QString &name) override { calls << "zaraba " + code + " " + name; }
    void Show_Chart(const QString &code, const QString &name) override { calls << "chart " + code + " " + name; }

private:
    QMdiArea *m_area = nullptr;
    QMap<int, QString> m_panels;
};

} // namespace

class TestRegisterWorkspace : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    QPointer<TestWorkspace> m_workspace;

private slots:
    void initTestCase()
    {
        m_env = new TestEnv;
        freshSettings();
    }
    void cleanupTestCase() { delete m_env; }
    void init()
    {
        const QString error = openFreshKabuDB(*m_env, QDate(2004, 3, 10));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        MaxChace = 40;
        NetscapePath.clear();
        m_workspace = new TestWorkspace;
        m_workspace->resize(800, 600);
        m_workspace->setPanelText(3, QStringLiteral("before"));
        m_workspace->messages.clear();
    }
    void cleanup()
    {
        if (frmChace::existing())
            frmChace::existing()->close();
        delete m_workspace;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KabuDatabase::close();
    }

    void editorOpensAsTheWorkspacesChild()
    {
        frmChace *w = frmChace::showWindow();
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(sub);
        QCOMPARE(sub->mdiArea(), m_workspace->mdiArea());
        QVERIFY(sub->isMaximized());
        QCOMPARE(m_workspace->mdiArea()->activeSubWindow(), sub);
        // The loading note stands in the message panel, and what it showed comes back.
        QCOMPARE(m_workspace->messages,
                 QStringList({QStringLiteral("追跡銘柄ｴﾃﾞｨﾀを開いています。"), QStringLiteral("before")}));
        // A second opening brings the same window forward.
        QCOMPARE(frmChace::showWindow(), w);
        QCOMPARE(m_workspace->mdiArea()->subWindowList().size(), 1);
    }

    void launchersOpenThroughTheWorkspace()
    {
        frmChace *w = frmChace::showWindow();
        ChaceList *list = w->vewNoChace;
        list->selection()->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->setFocus();
        m_workspace->messages.clear();
        FormCount = 5;
        w->mnuPPrice_Click();
        w->mnuPHP_Click();
        w->mnuPzaraba_Click();
        w->mnuVChart_Click();
        const QStringList &calls = m_workspace->calls;
        QCOMPARE(calls.size(), 4);
        QVERIFY2(calls.at(0).startsWith("board 6 ニッスイ 1332 0 0 1 1 [1332ニッスイを読み込んでいます]"),
                 qPrintable(calls.at(0)));
        QVERIFY2(calls.at(1).startsWith("page 7 ニッスイ 1332 http://"), qPrintable(calls.at(1)));
        QCOMPARE(calls.at(2), QString("zaraba 1332 ニッスイ"));
        QCOMPARE(calls.at(3), QString("chart 1332 ニッスイ"));
        QCOMPARE(m_workspace->panelText(3), QString("before"));
    }

    void windowMenuArrangesTheWorkspace()
    {
        frmChace *w = frmChace::showWindow();
        // The editor's own menus, which the frame shows while the editor is active.
        auto *menus = w->property("childMenuBar").value<QObject *>();
        QVERIFY(menus);
        for (const char *entry : {"mnuWud", "mnuWrl", "mnuWRap", "mnuWico"}) {
            QAction *a = menus->findChild<QAction *>(QLatin1String(entry));
            QVERIFY2(a, entry);
            a->trigger();
        }
        QCOMPARE(m_workspace->calls, QStringList({"arrange 1", "arrange 2", "arrange 0", "arrange 3"}));
    }

    void aClosedWorkspaceIsForgotten()
    {
        QCOMPARE(MdiWorkspace::existing(), m_workspace.data());
        delete m_workspace;
        QCOMPARE(MdiWorkspace::existing(), nullptr);
        // Without a workspace the editor stands alone and opens nothing.
        frmChace *w = frmChace::showWindow();
        QVERIFY(!qobject_cast<QMdiSubWindow *>(w->parentWidget()));
        ChaceList *list = w->vewNoChace;
        list->selection()->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->setFocus();
        w->mnuPzaraba_Click();
        w->property("childMenuBar").value<QObject *>()->findChild<QAction *>(QStringLiteral("mnuWud"))->trigger();
        QCOMPARE(frmChace::existing(), w);
    }
};

QTEST_MAIN(TestRegisterWorkspace)
#include "test_registerworkspace.moc"
