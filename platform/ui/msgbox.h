#pragma once
#include <QString>

class QWidget;

// The runtime's own message box over QMessageBox. The style is the runtime's
// sum: buttons 0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel,
// 4 Yes/No, 5 Retry/Cancel, 6 Cancel/Try Again/Continue; icons 16 critical, 32 question, 48 exclamation,
// 64 information; 256 and 512 make the second and third button the default.
// The answer is the runtime's number: 1 OK, 2 Cancel, 3 Abort, 4 Retry,
// 5 Ignore, 6 Yes, 7 No, 10 Try Again, 11 Continue. An empty title shows the program's name.
namespace Vb {
enum MsgAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7, vbTryAgain = 10, vbContinue = 11 };
int MsgBox(const QString &prompt, int style = 0, const QString &title = QString(), QWidget *parent = nullptr);
// The "System Error" report: critical icon, the failing procedure's name as text.
void SystemError(const QString &procedure, QWidget *parent = nullptr);
}
