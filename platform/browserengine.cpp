#include "browserengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

#include <unistd.h>

namespace {

// The engine's resource pack: without it the engine aborts the program the
// moment it starts. It looks in the folder the environment names, else in
// Qt's data folder and beside the program.
bool resourcesFound()
{
    const QString pack = QStringLiteral("qtwebengine_resources.pak");
    QStringList folders;
    const QString named = qEnvironmentVariable("QTWEBENGINE_RESOURCES_PATH");
    if (!named.isEmpty()) {
        folders << named;
    } else {
        folders << QLibraryInfo::path(QLibraryInfo::DataPath) + QStringLiteral("/resources");
        if (QCoreApplication::instance()) {
            const QString own = QCoreApplication::applicationDirPath();
            folders << own << own + QStringLiteral("/resources");
        }
    }
    for (const QString &folder : folders)
        if (QFileInfo(QDir(folder).filePath(pack)).isFile())
            return true;
    return false;
}

QString check()
{
    // The engine ends a root process whose sandbox is on ("Running as root
    // without --no-sandbox is not supported"). Its standard switch for that
    // is read when the engine starts, so it is set before then.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!resourcesFound())
        return QStringLiteral("ブラウザの部品（qtwebengine_resources.pak）が見つかりません。");
    return QString();
}

} // namespace

QString BrowserEngine::prepare()
{
    static const QString reason = check();
    return reason;
}

bool BrowserEngine::available()
{
    return prepare().isEmpty();
}
