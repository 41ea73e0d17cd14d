#include "frmsplash.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

// Kabrelo has no start-up of its own beyond its start-up window: frmSplash
// runs the whole sequence from its first activation and closes itself at the
// end. The program then lives as long as a window of it is open.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    QApplication::setApplicationVersion(QStringLiteral(KABRELO_VERSION));

    // The frame window joins the start-up here, once it is part of the program:
    //   frmSplash::setFrameSteps({load the frame, show the frame});
    //   setHomeTradeTitler(caption the frame's home-trade entries);

    auto *splash = new frmSplash;
    QObject::connect(splash, &QObject::destroyed, &app, [] {
        // The start-up window has gone. With no window left to carry on (no
        // frame yet), the program ends with its start-up.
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
