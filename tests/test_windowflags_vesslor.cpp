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
#include "vesslorwindows.h"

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
        Vesslor::mdiMaster *frame = nullptr;
        showVesslorFrame(frame);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shown(frame), TitleBar::all);

        // The first day of 2003 in a day window.
        Vesslor::frmDetail *detail = nullptr;
        openVesslorDay(frame, QStringLiteral("2003"), QStringLiteral("2003/01/06"), detail);
        if (QTest::currentTestFailed())
            return;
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
