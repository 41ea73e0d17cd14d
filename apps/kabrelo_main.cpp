#include "checkdatabase.h"
#include "mdikabrelo.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The browser windows' engine shares its drawing contexts with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    Check_Database();
    mdiKabrelo *frame = mdiKabrelo::instance();
    frame->show();
    return app.exec();
}
