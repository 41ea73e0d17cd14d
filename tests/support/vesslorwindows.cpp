/*
 * Drives Vesslor's frame as a user does: make it, show it and load it, then pick a year and a day
 * and open the day from the menu.
 */
#include "vesslorwindows.h"

#include "frmdetail.h"
#include "mdimaster.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QtTest>

void showVesslorFrame(Vesslor::mdiMaster *&frame)
{
    frame = new Vesslor::mdiMaster;
    frame->show();
    frame->Form_Load();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
}

void openVesslorDay(Vesslor::mdiMaster *frame, const QString &year, const QString &date, Vesslor::frmDetail *&detail)
{
    // Cleared first, so a caller sees null when a QVERIFY below returns early.
    detail = nullptr;
    QComboBox *years = frame->cmbYear;
    const int i = years->findText(year);
    QVERIFY(i >= 0);
    years->setCurrentIndex(i);
    // setCurrentIndex never emits activated, so the signal is emitted by hand to run the frame's
    // year handling.
    emit years->activated(i);
    const auto items = frame->lvwMaster->findItems(date, Qt::MatchExactly, 0);
    QVERIFY(!items.isEmpty());
    items.first()->setSelected(true);
    frame->mnuDopen->trigger();
    detail = qobject_cast<Vesslor::frmDetail *>(frame->mdiArea->activeSubWindow()->widget());
    QVERIFY(detail);
}
