/*
 * Saves the stock shown in an editor window. It reads the window's named controls into a
 * StockRecord, asks the user before overwriting a registered stock, and hands the record to
 * StockMaster::save. A missing control or a failed save is reported through Vb::SystemError.
 */
#include "clsdatabase.h"

#include "controlarray.h"
#include "kabudb.h"
#include "msgbox.h"
#include "stockmaster.h"
#include "usermsgbox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

namespace {

const char *const exchangeBoxes[] = {"chkToukyo", "chkOsaka", "chkNagoya", "chkSapporo",
                                     "chkNiigata", "chkKyoto", "chkHiroshima", "chkFukuoka"};
const char *const dowBoxes[] = {"chkDow225", "chkDow300", "chkDow500"};

// Thrown by the lookups below when a named control is missing, so readWindow stops at the first
// one absent.
struct MissingControl
{
};

template<typename T>
T *control(QWidget *window, const char *name)
{
    T *c = window->findChild<T *>(QLatin1String(name));
    if (!c)
        throw MissingControl{};
    return c;
}

template<typename T>
T *indexed(QWidget *window, const char *name, int index)
{
    T *c = ControlArray::find<T>(window, QLatin1String(name), index);
    if (!c)
        throw MissingControl{};
    return c;
}

StockRecord readWindow(QWidget *w)
{
    StockRecord r;
    r.code = control<QLineEdit>(w, "txtSCode")->text();
    r.name = control<QLineEdit>(w, "txtName")->text();
    r.url = control<QLineEdit>(w, "txtURL")->text();
    r.chace = control<QAbstractButton>(w, "chkChace")->isChecked();
    r.gyouIndex = control<QComboBox>(w, "comGyou")->currentIndex();
    for (int i = 0; i < 8; ++i)
        r.exchanges[i] = control<QAbstractButton>(w, exchangeBoxes[i])->isChecked();
    // The last checked option wins; if none is checked, market stays -1 and save stores no market
    // flag.
    for (int i = 0; i < 4; ++i)
        if (indexed<QAbstractButton>(w, "Option1", i)->isChecked())
            r.market = i;
    for (int i = 0; i < 3; ++i)
        r.dow[i] = control<QAbstractButton>(w, dowBoxes[i])->isChecked();
    r.targetHigh = indexed<QLineEdit>(w, "txtTarget", 0)->text();
    r.targetLow = indexed<QLineEdit>(w, "txtTarget", 1)->text();
    return r;
}

} // namespace

bool clsDatabase::SaveStock(QWidget *window)
{
    StockRecord record;
    try {
        record = readWindow(window);
    } catch (const MissingControl &) {
        Vb::SystemError(QStringLiteral("SaveStock"));
        return false;
    }
    bool overwrite = false;
    // Only the answer compared here allows an overwrite. Any other answer, or a register that
    // cannot be read, leaves overwrite false, and save then writes only the targets.
    if (StockMaster::isRegistered(KabuDB(), record.code))
        overwrite = userMsgBox(QStringLiteral("表示データは既に登録済みです。上書きしますか ？"), 36,
                               QCoreApplication::applicationName())
                    == 6;
    QString error;
    switch (StockMaster::save(KabuDB(), record, overwrite, &error)) {
    case StockMaster::SaveResult::Saved:
        return true;
    // Declined is returned quietly, with no report to the user.
    case StockMaster::SaveResult::Declined:
        return false;
    case StockMaster::SaveResult::Failed:
        break;
    }
    Vb::SystemError(QStringLiteral("SaveStock"));
    return false;
}
