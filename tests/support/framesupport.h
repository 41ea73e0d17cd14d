#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class mdiKabrelo;
class QWidget;

// The frame, made the active window as a user's click makes it.
mdiKabrelo *activeFrame();

// Opens kabu.mdb at its place unless it is open already (a test that closed
// or replaced it leaves it closed). False with the reason in *error.
bool openKabuDbIfClosed(QString *error);

// A fresh start for a frame test: settings with the home page `home` named
// "テストホーム", no command line, no box seen yet, and the database open.
// False with the reason in *error when the database does not open.
bool freshFrameStart(const QString &home, QString *error);

// A stand-in for a child window of another kind (a price board, a chart), as
// the frame tells kinds apart: by Name. Loaded and shown in the frame.
QWidget *plainChild(mdiKabrelo *frame, const QString &name, const QString &caption);

// An older register's codes beside the delivered ones, each a stock of the
// Tokyo exchange's first section whose page is `pages` followed by its code:
// 99990 "五桁旧銘柄" beside 9999 "四桁銘柄" (a code cut at four characters
// names the other stock), and 130A "新規上場", a code of the exchange's newer
// form. False when a row could not be written; removeOlderCodes() takes them
// out of COMPANY, URL and TARGET again.
extern const QStringList olderCodes;
bool registerOlderCodes(const QString &pages);
void removeOlderCodes();

// Answers the next list picker "一覧" as a user does: the line that reads
// `line` (code and name as the list shows them), then OK. `beforeOk` runs
// before the click, to queue the answer of the window that follows.
void pickLine(const QString &line, const std::function<void()> &beforeOk = {});
