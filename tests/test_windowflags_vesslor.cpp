// The buttons in the title bar of every Vesslor window, as each was designed:
// the frame and the day windows all three, the About box and the record
// editor their close box only, the start-up window no title bar at all.
#include "frmabout.h"
#include "frmdetail.h"
#include "frmsplash.h"
#include "mdimaster.h"
#include "modalanswer.h"
#include "testenv.h"
#include "titlebar.h"
#include "vesslorfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

class TestWindowFlagsVesslor : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;

    // The buttons the window's title bar shows: a child window's are its
    // child frame's.
    static TitleButtons shown(const QWidget *window)
    {
        auto *frame = qobject_cast<const QMdiSubWindow *>(window->parentWidget());
        return TitleBar::shown((frame ? static_cast<const QWidget *>(frame) : window)->windowFlags());
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName(QStringLiteral("Vesslor"));
        m_env = new TestEnv;
        VesslorFixture::install(*m_env);
    }

    void cleanupTestCase() { delete m_env; }

    void everyWindowAsDesigned()
    {
        {
            Vesslor::frmSplash splash;
            QCOMPARE(shown(&splash), TitleBar::noControlBox);
        }
        auto *frame = new Vesslor::mdiMaster;
        frame->show();
        frame->Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(shown(frame), TitleBar::all);

        // The first day of 2003 in a day window.
        QComboBox *year = frame->cmbYear;
        const int i = year->findText(QStringLiteral("2003"));
        QVERIFY(i >= 0);
        year->setCurrentIndex(i);
        emit year->activated(i);
        const auto items = frame->lvwMaster->findItems(QStringLiteral("2003/01/06"), Qt::MatchExactly, 0);
        QVERIFY(!items.isEmpty());
        items.first()->setSelected(true);
        frame->mnuDopen->trigger();
        auto *detail = qobject_cast<Vesslor::frmDetail *>(frame->mdiArea->activeSubWindow()->widget());
        QVERIFY(detail);
        QCOMPARE(shown(detail), TitleBar::all);

        // The record editor of the day's first row: its close box only, a fixed size.
        detail->fgrDetail->setCurrentCell(1, 0);
        bool seen = false;
        ModalAnswer::act([&](QWidget *w) {
            seen = true;
            QCOMPARE(w->objectName(), QStringLiteral("frmRecord"));
            QCOMPARE(shown(w), TitleBar::closeOnly);
            QCOMPARE(w->minimumSize(), w->maximumSize());
            w->close();
        });
        detail->fgrDetail_DblClick();
        QVERIFY(seen);

        Vesslor::frmAbout about;
        QCOMPARE(shown(&about), TitleBar::closeOnly);
        QCOMPARE(about.minimumSize(), about.maximumSize());

        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        delete frame;
    }
};

QTEST_MAIN(TestWindowFlagsVesslor)
#include "test_windowflags_vesslor.moc"
