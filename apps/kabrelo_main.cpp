#include "checkdatabase.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    QApplication::setApplicationVersion(QStringLiteral(KABRELO_VERSION));
    Check_Database();
    return 0;
}
