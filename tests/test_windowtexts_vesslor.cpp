// Vesslor's windows at their designed size, read as a user reads them: the
// frame with its lists, a detail window, the record editor and the About box,
// every text whole and at 8 points or more, every control inside its parent
// and the detail window inside the workspace.
#include "frmabout.h"
#include "frmdetail.h"
#include "frmrecord.h"
#include "layoutwalk.h"
#include "mdimaster.h"
#include "modalanswer.h"
#include "qttranslation.h"
#include "testenv.h"
#include "textwalk.h"
#include "vbfont.h"
#include "vesslorfixture.h"
#include "vesslorwindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

class TestWindowTextsVesslor : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;

    static QStringList walked(QWidget *window)
    {
        const QString shots = qEnvironmentVariable("KABRELO_SHOTS");
        if (!shots.isEmpty())
            window->grab().save(QDir(shots).filePath(QStringLiteral("vesslor_%1.png").arg(window->objectName())));
        return textFaults(window) + layoutFaults(window);
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName(QStringLiteral("Vesslor"));
        QApplication::setApplicationVersion(QStringLiteral("1.0.11"));
        VbFont::useFormFont();
        // Qt's own buttons read as the program shows them: in Japanese.
        QVERIFY(QtTranslation::installJapanese());
        m_env = new TestEnv;
        VesslorFixture::install(*m_env);
    }

    void cleanupTestCase() { delete m_env; }

    void everyWindowShowsItsTextsWhole()
    {
        QStringList faults;
        Vesslor::mdiMaster *frame = nullptr;
        showVesslorFrame(frame);
        if (QTest::currentTestFailed())
            return;
        // A year and its first date, opened in a detail window.
        Vesslor::frmDetail *detail = nullptr;
        openVesslorDay(frame, QStringLiteral("2003"), QStringLiteral("2003/01/06"), detail);
        if (QTest::currentTestFailed())
            return;
        faults << walked(frame);
        faults << walked(detail);

        // The record editor of the detail's first row.
        detail->fgrDetail->setCurrentCell(1, 0);
        bool seen = false;
        ModalAnswer::act([&](QWidget *w) {
            seen = true;
            faults << walked(w);
            w->close();
        });
        detail->fgrDetail_DblClick();
        QVERIFY(seen);

        Vesslor::frmAbout about;
        about.show();
        faults << walked(&about);

        for (const QString &fault : faults)
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        delete frame;
    }
};

QTEST_MAIN(TestWindowTextsVesslor)
#include "test_windowtexts_vesslor.moc"
