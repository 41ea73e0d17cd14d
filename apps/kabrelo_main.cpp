#include "browserengine.h"
#include "clsmsgbox.h"
#include "frmsplash.h"
#include "mdikabrelo.h"
#include "programlook.h"
#include "qttranslation.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

// Kabrelo has no start-up of its own beyond its start-up window: frmSplash
// runs the whole sequence from its first activation and closes itself at the
// end. The program then lives as long as a window of it is open: the frame.
int main(int argc, char *argv[])
{
    // The browser windows' engine shares its drawing contexts with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    QApplication::setApplicationVersion(QStringLiteral(KABRELO_VERSION));
    // Qt's own boxes and choosers read Japanese like the rest of the program.
    QtTranslation::installJapanese();
    useProgramLook();
    // A program fault that the blank test finds is told in the program's own box.
    installIsSpaceReporter();
    // The browser's engine is readied before anything can start it (as root
    // it runs without its sandbox, which it refuses there).
    BrowserEngine::prepare();

    // The start-up loads the frame, captions its home-trade entries and shows
    // it; the program runs until the frame has closed, whatever other window
    // is still open.
    mdiKabrelo::joinStartUp([] { QCoreApplication::quit(); });

    auto *splash = new frmSplash;
    QObject::connect(splash, &QObject::destroyed, &app, [] {
        // The start-up window has gone. With no window left to carry on (the
        // database was not found), the program ends with its start-up.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                return;
        QCoreApplication::quit();
    });
    // Shown from the running event loop, so that the program can end from
    // anywhere inside the start-up.
    QTimer::singleShot(0, splash, &QWidget::show);
    return app.exec();
}
