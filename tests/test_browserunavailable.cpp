// The frame when the browser's engine cannot start: its resource pack is not
// where the engine looks, which ends the whole program once the engine tries
// to start. The user is told why each time a browser window is asked for, no
// browser object is made, and the frame and the windows without a browser
// go on working.
#include "framesupport.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

class TestBrowserUnavailable : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    QTemporaryDir m_noResources;

private slots:
    void initTestCase()
    {
        // Set before anything of the program has looked at the engine.
        qputenv("QTWEBENGINE_RESOURCES_PATH", m_noResources.path().toLocal8Bit());
        m_env = new TestEnv;
        m_env->installDeliveredDb();
    }

    void cleanupTestCase()
    {
        delete mdiKabrelo::existing();
        delete m_env;
    }

    void frameWorksWithoutTheBrowserAndSaysWhy()
    {
        QString error;
        QVERIFY2(freshFrameStart(QStringLiteral("http://127.0.0.1:9/home.html"), &error), qPrintable(error));
        const QString told =
            QStringLiteral("ブラウザを起動できないため、ブラウザの画面は開けません。ほかの画面は使えます。\n\n"
                           "ブラウザの部品（qtwebengine_resources.pak）が見つかりません。");

        // The frame's load tells the user and opens no home page.
        ModalAnswer::clickButton(QStringLiteral("OK"));
        mdiKabrelo *frame = activeFrame();
        QVERIFY(frame->isVisible());
        QCOMPARE(ModalAnswer::takeSeen(), QStringList{told});
        QVERIFY(frame->childWindows().isEmpty());

        // A browser command says it again and opens nothing.
        ModalAnswer::clickButton(QStringLiteral("OK"));
        frame->menuEntry(QStringLiteral("mnuVHome"))->trigger();
        QCOMPARE(ModalAnswer::takeSeen(), QStringList{told});
        QVERIFY(frame->childWindows().isEmpty());

        // The options dialog opens and works, without its page previews.
        bool previews = true;
        QString dialog;
        ModalAnswer::act([&](QWidget *w) {
            dialog = w->objectName();
            previews = !w->findChildren<QWebEngineView *>().isEmpty();
            ModalAnswer::click(w, QStringLiteral("キャンセル"));
        });
        frame->menuEntry(QStringLiteral("mnuVOption"))->trigger();
        QCOMPARE(dialog, QStringLiteral("frmOption"));
        QVERIFY(!previews);

        // Nothing of the engine was made anywhere.
        for (QWidget *w : QApplication::allWidgets())
            QVERIFY2(!qobject_cast<QWebEngineView *>(w), qPrintable(w->objectName()));
    }
};

int main(int argc, char *argv[])
{
    // Built-in addresses lead nowhere but this machine.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestBrowserUnavailable test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_browserunavailable.moc"
