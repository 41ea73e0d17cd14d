#include "frmsplash.h"
#include "mdimaster.h"
#include "qttranslation.h"
#include "vbfont.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vesslor"));
    QApplication::setApplicationVersion(QStringLiteral(VESSLOR_VERSION));
    // Qt's own boxes and choosers read Japanese like the rest of the tool.
    QtTranslation::installJapanese();
    VbFont::useFormFont();
    // The drive picture of its About box stands for the tool on every window.
    QApplication::setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon));

    // The splash first; the frame opens the database only after it.
    auto *splash = new Vesslor::frmSplash;
    splash->setShowFrame([] {
        auto *frame = new Vesslor::mdiMaster;
        frame->show();
        frame->Form_Load();
    });
    splash->show();
    return app.exec();
}
