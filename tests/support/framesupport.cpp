#include "framesupport.h"

#include "forms.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "testenv.h"
#include "vbruntime.h"

#include <QApplication>
#include <QWidget>

mdiKabrelo *activeFrame()
{
    mdiKabrelo *frame = mdiKabrelo::instance();
    QApplication::setActiveWindow(frame);
    return frame;
}

bool openKabuDbIfClosed(QString *error)
{
    return KabuDBIsOpen() || KabuDatabase::open(KabuDatabase::path(), error);
}

bool freshFrameStart(const QString &home, QString *error)
{
    freshSettings(home);
    QSettings s = kabreloSettings();
    s.setValue("Home/Name", QStringLiteral("テストホーム"));
    s.sync();
    Vb::setCommand(QString());
    ModalAnswer::takeSeen();
    return openKabuDbIfClosed(error);
}

QWidget *plainChild(mdiKabrelo *frame, const QString &name, const QString &caption)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    Forms::load(w);
    w->setWindowTitle(caption);
    w->resize(120, 80);
    frame->showChild(w);
    return w;
}
