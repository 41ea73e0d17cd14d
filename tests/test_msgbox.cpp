/*
 * Tests the program's message box, reached through userMsgBox, Vb::MsgBox and Check_Database, by
 * answering it from a callback handed to ModalAnswer before each blocking call. The helpers look
 * and answer record what the callback saw of the box into a Seen, then click a caption label or a
 * button by its text. Each test therefore arms an answer first, then opens the box and checks the
 * returned code against what was recorded. Later helpers fill a Shown from either the program's
 * frmMsgBox or the runtime's QMessageBox, so the same screen and layout checks run on both.
 */
#include "checkdatabase.h"
#include "clsmsgbox.h"
#include "forms.h"
#include "frmmsgbox.h"
#include "modalanswer.h"
#include "msgbox.h"
#include "msgboxlayout.h"
#include "testenv.h"
#include "titlebar.h"
#include "usermsgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextLayout>
#include <QtTest>

#include <cmath>

namespace {

// What the answering timer saw of the box before it clicked.
struct Seen
{
    // Tells the checks whether the program's own frmMsgBox opened rather than another kind of box.
    bool custom = false;
    // -1 means no strip was visible.
    int strip = -1;          // the one shown strip
    QList<int> icons;        // the shown pictures
    QStringList captions;    // the shown strip's captions, left to right
    QString title;
    QRect geometry;
    QSize label;
    QPoint stripAt;
    QImage background;
    QImage onScreen;
};

// Reads the box while it is still open: title and geometry from any widget, the rest only when it
// is a frmMsgBox.
Seen look(QWidget *w)
{
    Seen s;
    auto *box = qobject_cast<frmMsgBox *>(w);
    s.title = w->windowTitle();
    s.geometry = w->geometry();
    if (!box)
        return s;
    s.custom = true;
    // Scans all strips; if several were visible the last one sets strip and stripAt, and the
    // captions of each are appended.
    for (int n = 0; n < MsgBoxLayout::StripCount; ++n)
        if (box->picButton(n)->isVisibleTo(box)) {
            s.strip = n;
            s.stripAt = box->picButton(n)->pos();
            QList<QLabel *> labels = box->picButton(n)->findChildren<QLabel *>();
            // findChildren gives no layout order, so the labels are sorted by x to get the
            // captions left to right.
            std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
            for (QLabel *l : labels)
                s.captions << l->text();
        }
    for (int i = 0; i < MsgBoxLayout::IconCount; ++i)
        if (box->imgIco(i)->isVisibleTo(box))
            s.icons << i;
    s.label = box->laMesse->size();
    // background is the box's own copy of what lies behind it; onScreen is a grab of the painted
    // box with the message over it.
    s.background = box->background();
    s.onScreen = box->grab().toImage();
    return s;
}

// Looks at the next box, then clicks its caption (or button) like a user.
void answer(Seen &seen, const QString &caption, std::function<void(QWidget *)> meanwhile = {})
{
    // The callback is armed before the blocking call that opens the box, and it receives the box's
    // widget.
    ModalAnswer::act([&seen, caption, meanwhile](QWidget *w) {
        seen = look(w);
        // meanwhile runs before the click, while the box is still modal, so it can probe the box
        // or try to open another one.
        if (meanwhile)
            meanwhile(w);
        // Caption labels are tried first and matched by exact text, since the own box shows its
        // answers as labels.
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisibleTo(w) && l->text() == caption) {
                QTest::mouseClick(l, Qt::LeftButton);
                return;
            }
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->text().remove(QLatin1Char('&')).startsWith(caption)) {
                b->click();
                return;
            }
        // If nothing matched, the box stays open and only a warning is printed.
        qWarning("no caption %s", qPrintable(caption));
    });
}

QSize screenPixels()
{
    // The primary screen's size in pixels, used to cover the screen and to compute centred
    // positions.
    return QGuiApplication::primaryScreen()->geometry().size();
}

} // namespace

// Each slot arms an answer before calling the box function, because that call blocks until the box
// is answered.
class TestMsgBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void stripsPicturesAndAnswers_data();
    void stripsPicturesAndAnswers();
    void keyboardAnswers_data();
    void keyboardAnswers();
    void secondBoxWhileOneIsOpenGivesZero();
    void unansweredBoxRefusesToClose();
    void sizeFollowsTheMessage_data();
    void sizeFollowsTheMessage();
    void positionInTwips_data();
    void positionInTwips();
    void titleIsTheCaptionOrTheProgram();
    void backgroundIsTheDarkenedScreenBehind();
    void withoutAScreenCopyTheProgramsWindowsShowThrough();
    void windowsRepaintBeforeTheBoxCopiesThem();
    void crystalPictureDarkensWhatLiesBeneath();
    void busyPointerIsReset();
    void fallbackToTheRuntimeBox_data();
    void fallbackToTheRuntimeBox();
    void missingDatabaseIsToldInThisBox();
    void boxesKeepToTheScreen_data();
    void boxesKeepToTheScreen();
    void givenPositionOffTheScreenIsMovedOntoIt();
    void linesInAnotherFaceStayAboveTheButtons_data();
    void linesInAnotherFaceStayAboveTheButtons();
};

void TestMsgBox::initTestCase()
{
    // With no caption given, the box's title is this name, which the title, fallback and database
    // checks expect.
    QCoreApplication::setApplicationName(QStringLiteral("Kabrelo"));
}

void TestMsgBox::stripsPicturesAndAnswers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("strip");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("answer");
    const QStringList ok{"OK"}, okCancel{"OK", "キャンセル"}, okRetryIgnore{"OK", "再試行", "無視"},
        yesNoCancel{"はい", "いいえ", "ｷｬﾝｾﾙ"}, yesNo{"はい", "いいえ"}, retryCancel{"再試行", "キャンセル"};
    // The style's low hex digit picks the strip and the next digit the picture. For example, 36 is
    // 0x24, giving strip 4 with picture 2, and 52 is 0x34, giving strip 4 with picture 3.
    QTest::newRow("0 OK, emblem") << 0 << 0 << 0 << ok << "OK" << 1;
    QTest::newRow("1 cancel") << 1 << 1 << 0 << okCancel << "キャンセル" << 2;
    QTest::newRow("2 first caption is OK") << 2 << 2 << 0 << okRetryIgnore << "OK" << 1;
    QTest::newRow("2 retry") << 2 << 2 << 0 << okRetryIgnore << "再試行" << 4;
    QTest::newRow("2 ignore") << 2 << 2 << 0 << okRetryIgnore << "無視" << 5;
    QTest::newRow("3 half-width cancel") << 3 << 3 << 0 << yesNoCancel << "ｷｬﾝｾﾙ" << 2;
    QTest::newRow("5 retry") << 5 << 5 << 0 << retryCancel << "再試行" << 4;
    QTest::newRow("16 critical") << 16 << 0 << 1 << ok << "OK" << 1;
    QTest::newRow("36 question yes") << 36 << 4 << 2 << yesNo << "はい" << 6;
    QTest::newRow("36 question no") << 36 << 4 << 2 << yesNo << "いいえ" << 7;
    QTest::newRow("48 exclamation") << 48 << 0 << 3 << ok << "OK" << 1;
    QTest::newRow("52 exclamation no") << 52 << 4 << 3 << yesNo << "いいえ" << 7;
    QTest::newRow("64 information") << 64 << 0 << 4 << ok << "OK" << 1;
    // 308 is 0x134: the third hex digit is ignored, leaving strip 4 and picture 3, as for 52.
    QTest::newRow("308 default digit ignored") << 308 << 4 << 3 << yesNo << "いいえ" << 7;
    QTest::newRow("icon digit 8") << 0x84 << 4 << 8 << yesNo << "はい" << 6;
    // 4096 + 0x31 is 0x1031: strip 1 shows, but the picture stays 0 even though the second digit
    // is 3.
    QTest::newRow("4096 and up: no icon digit") << 4096 + 0x31 << 1 << 0 << okCancel << "OK" << 1;
}

void TestMsgBox::stripsPicturesAndAnswers()
{
    QFETCH(int, style);
    QFETCH(int, strip);
    QFETCH(int, icon);
    QFETCH(QStringList, captions);
    QFETCH(QString, click);
    QFETCH(int, answer);

    Seen seen;
    ::answer(seen, click);
    QCOMPARE(int(userMsgBox(QStringLiteral("確認します。"), style, QString(), 0, 0)), answer);
    QVERIFY(seen.custom);
    QCOMPARE(seen.strip, strip);
    QCOMPARE(seen.icons, QList<int>{icon});
    QCOMPARE(seen.captions, captions);
    // A count of 0 checks that the box was removed once answered, not only hidden.
    QCOMPARE(Forms::count(), 0); // the window is gone with its answer
}

void TestMsgBox::keyboardAnswers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("keys"); // T Tab, B Shift+Tab, E Enter, S Space, X Esc
    QTest::addColumn<int>("answer");
    QTest::newRow("OK: Enter") << 0 << "E" << 1;
    QTest::newRow("OK: Space") << 0 << "S" << 1;
    QTest::newRow("OK: Esc does nothing, Enter answers") << 0 << "XE" << 1;
    QTest::newRow("yes/no: first has the focus") << 4 << "E" << 6;
    QTest::newRow("yes/no: Tab to no") << 4 << "TE" << 7;
    QTest::newRow("yes/no: Tab round to yes") << 4 << "TTS" << 6;
    QTest::newRow("yes/no: no cancel, Esc does nothing") << 4 << "XTS" << 7;
    QTest::newRow("OK/cancel: Esc") << 1 << "X" << 2;
    QTest::newRow("yes/no/cancel: Esc") << 3 << "X" << 2;
    QTest::newRow("yes/no/cancel: Shift+Tab to cancel") << 3 << "BE" << 2;
    QTest::newRow("OK/retry/ignore: Tab twice") << 2 << "TTE" << 5;
    QTest::newRow("OK/retry/ignore: Esc does nothing") << 2 << "XTE" << 4;
    QTest::newRow("retry/cancel: Esc") << 5 << "X" << 2;
}

void TestMsgBox::keyboardAnswers()
{
    QFETCH(int, style);
    QFETCH(QString, keys);
    QFETCH(int, answer);
    QImage opened;
    bool focusDrawnAfterTab = true;
    // Here the callback drives the box with keys instead of clicks, sending each key to whichever
    // widget holds the focus.
    ModalAnswer::act([&](QWidget *w) {
        // The box draws the focus on its first caption once it is the active
        // window, which it becomes by a later event; the picture waits for it.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTRY_VERIFY(w->focusWidget());
        // opened is the first picture, taken once focus has settled; it is compared with a new
        // grab after each Tab.
        opened = w->grab().toImage();
        for (const QChar k : keys) {
            // Keys go to the focus widget so that Tab moves within the box; without a focus
            // widget, the box itself receives them.
            QWidget *target = w->focusWidget() ? w->focusWidget() : w;
            switch (k.toLatin1()) {
            case 'T': QTest::keyClick(target, Qt::Key_Tab); break;
            case 'B': QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier); break;
            case 'E': QTest::keyClick(target, Qt::Key_Return); break;
            case 'S': QTest::keyClick(target, Qt::Key_Space); break;
            case 'X': QTest::keyClick(target, Qt::Key_Escape); break;
            }
            // After a Tab or Shift+Tab that left the box open, the picture must differ from the
            // opened one. One unchanged grab makes the flag false for good.
            if ((k == QLatin1Char('T') || k == QLatin1Char('B')) && w->isVisible())
                focusDrawnAfterTab = focusDrawnAfterTab && w->grab().toImage() != opened;
        }
        // Keys that left the box unanswered: a click ends it, and the answer shows the fault.
        if (w->isVisible())
            for (QLabel *l : w->findChildren<QLabel *>())
                if (l->isVisibleTo(w) && !l->text().isEmpty() && l->objectName().startsWith(QLatin1String("lbl"))) {
                    MsgBoxResult = kMsgBoxUnanswered;
                    // The answer is queued, so it runs after this callback returns, inside the
                    // box's own event loop.
                    QMetaObject::invokeMethod(w, [w] { static_cast<frmMsgBox *>(w)->answer(0); }, Qt::QueuedConnection);
                    break;
                }
    });
    QCOMPARE(int(userMsgBox(QStringLiteral("キーで答えます。"), style, QString(), 0, 0)), answer);
    // The box opens as it always looked; a caption reached by Tab shows its focus.
    QVERIFY(!opened.isNull());
    QVERIFY(focusDrawnAfterTab);
}

void TestMsgBox::secondBoxWhileOneIsOpenGivesZero()
{
    Seen seen;
    int second = -1;
    QString secondSaw;
    // The second box is requested from inside the first box's callback, while the first is still
    // the active modal widget.
    answer(seen, QStringLiteral("OK"), [&](QWidget *w) {
        second = userMsgBox(QStringLiteral("二つ目"), 0, QString(), 0, 0);
        secondSaw = static_cast<frmMsgBox *>(QApplication::activeModalWidget())->laMesse->text();
        Q_UNUSED(w);
    });
    QCOMPARE(int(userMsgBox(QStringLiteral("一つ目"), 0, QString(), 0, 0)), 1);
    // A box asked for while another is open returns 0 at once, and the active modal widget is
    // still the first box with its own message.
    QCOMPARE(second, 0);
    QCOMPARE(secondSaw, QStringLiteral("一つ目"));
    // With the first one answered, boxes show again.
    answer(seen, QStringLiteral("はい"));
    QCOMPARE(int(userMsgBox(QStringLiteral("三つ目"), 4, QString(), 0, 0)), 6);
}

void TestMsgBox::unansweredBoxRefusesToClose()
{
    Seen seen;
    bool closed = true, visibleAfterClose = false, visibleAfterEscape = false;
    // A box without a cancel caption: neither a close nor Esc ends it.
    answer(seen, QStringLiteral("いいえ"), [&](QWidget *w) {
        // close() returning false shows that the close request was refused.
        closed = w->close();
        visibleAfterClose = w->isVisible();
        // Style 4 has no cancel caption, so Esc must leave the box open too; いいえ then answers 7.
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        visibleAfterEscape = w->isVisible();
    });
    QCOMPARE(int(userMsgBox(QStringLiteral("閉じられません"), 4, QString(), 0, 0)), 7);
    QVERIFY(!closed);
    QVERIFY(visibleAfterClose);
    QVERIFY(visibleAfterEscape);
}

void TestMsgBox::sizeFollowsTheMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("narrow"); // the strip's minimum width rules
    QTest::newRow("one word") << QStringLiteral("了解") << true;
    QTest::newRow("long line")
        << QStringLiteral("株価データの取り込みに失敗しました。インターネットへの接続を確認してから、もう一度実行してください。")
        << false;
    QTest::newRow("two lines") << QStringLiteral("一行目\r\n二行目") << true;
}

void TestMsgBox::sizeFollowsTheMessage()
{
    QFETCH(QString, message);
    QFETCH(bool, narrow);
    Seen seen;
    answer(seen, QStringLiteral("OK"));
    userMsgBox(message, 0, QString(), 0, 0);
    // The narrow rows give 331 pixels. The long line makes the box its label width plus 96, so a
    // 400-pixel label gives 496.
    if (narrow)
        QCOMPARE(seen.geometry.width(), 331);
    else
        QCOMPARE(seen.geometry.width(), seen.label.width() + 96);
    QVERIFY(seen.geometry.width() >= 331);
    // 75 is 20 above the label, a 13-pixel gap, a strip 25 high and 17 below it, matching the
    // three checks that follow.
    QCOMPARE(seen.geometry.height(), seen.label.height() + 75);
    // The strip is centred across; it sits 13 pixels below the message and
    // 17 above the window's bottom edge.
    QCOMPARE(seen.stripAt.x(), int(std::nearbyint((seen.geometry.width() - 265) / 2.0)));
    QCOMPARE(seen.stripAt.y() - (20 + seen.label.height()), 13);
    QCOMPARE(seen.geometry.height() - (seen.stripAt.y() + 25), 17);
    if (message.contains(QLatin1Char('\n'))) {
        Seen single;
        answer(single, QStringLiteral("OK"));
        userMsgBox(QStringLiteral("一行目"), 0, QString(), 0, 0);
        // Two lines must come out clearly taller than one; the 1.5 factor leaves room for line
        // spacing.
        QVERIFY(seen.label.height() > single.label.height() * 3 / 2);
    }
}

void TestMsgBox::positionInTwips_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    // 0 means centre along that axis; other values are twips, at 15 to a pixel.
    QTest::newRow("centred both ways") << 0 << 0;
    QTest::newRow("centred across, 500 twips down") << 0 << 500;
    QTest::newRow("1500 twips across, centred down") << 1500 << 0;
    QTest::newRow("both given") << 3000 << 750;
}

void TestMsgBox::positionInTwips()
{
    QFETCH(int, left);
    QFETCH(int, top);
    Seen seen;
    answer(seen, QStringLiteral("OK"));
    userMsgBox(QStringLiteral("位置"), 0, QString(), left, top);
    const QSize screen = screenPixels();
    const auto centred = [](int screenPx, int windowPx) {
        // Centring is done in twips. Both sizes are turned into twips, the halved difference is
        // rounded, then turned back into pixels and rounded again. For example, a 1920-pixel
        // screen and a 331-pixel box give 11917.5, then 11918 twips, then 795 pixels.
        return int(std::nearbyint(std::nearbyint((screenPx * 15.0 - windowPx * 15.0) / 2.0) / 15.0));
    };
    // A given position is divided by 15: left 1500 gives x 100, and top 750 gives y 50.
    const int x = left ? int(std::nearbyint(left / 15.0)) : centred(screen.width(), seen.geometry.width());
    const int y = top ? int(std::nearbyint(top / 15.0)) : centred(screen.height(), seen.geometry.height());
    QCOMPARE(seen.geometry.topLeft(), QPoint(x, y));
}

void TestMsgBox::titleIsTheCaptionOrTheProgram()
{
    Seen seen;
    answer(seen, QStringLiteral("OK"));
    userMsgBox(QStringLiteral("題"), 0, QString(), 0, 0);
    // With no caption given, the title is the application name set in initTestCase.
    QCOMPARE(seen.title, QStringLiteral("Kabrelo"));
    answer(seen, QStringLiteral("OK"));
    userMsgBox(QStringLiteral("題"), 16, QStringLiteral("実行時エラー"), 0, 0);
    QCOMPARE(seen.title, QStringLiteral("実行時エラー"));
}

void TestMsgBox::backgroundIsTheDarkenedScreenBehind()
{
    // A window of one colour under the whole box.
    QWidget behind;
    // A full-screen window of one colour makes every pixel behind the box known.
    behind.setAutoFillBackground(true);
    QPalette pal = behind.palette();
    pal.setColor(QPalette::Window, QColor(200, 100, 50));
    behind.setPalette(pal);
    behind.setGeometry(QRect(QPoint(0, 0), screenPixels()));
    behind.show();
    behind.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&behind));

    Seen seen;
    answer(seen, QStringLiteral("OK"));
    userMsgBox(QStringLiteral("透けて見える"), 48, QString(), 0, 0);
    // Darkening keeps only the bits of 0x73 in each channel, so (200, 100, 50) becomes (64, 96,
    // 50).
    const QRgb darkened = qRgb(200 & 0x73, 100 & 0x73, 50 & 0x73);
    QCOMPARE(seen.background.size(), seen.geometry.size());
    QCOMPARE(seen.background.pixel(2, 2), darkened);
    // Pixels near two opposite corners check that the whole copy is darkened, not just part of it.
    QCOMPARE(seen.background.pixel(seen.geometry.width() - 3, seen.geometry.height() - 3), darkened);
    // What the user sees: the darkened copy, with the white message over it.
    QCOMPARE(seen.onScreen.pixel(2, seen.geometry.height() / 2), darkened);
    bool white = false;
    // The message label starts at (64, 20) within the box; some pixel inside its area must be the
    // white of the text.
    for (int x = 64; x < 64 + seen.label.width() && !white; ++x)
        for (int y = 20; y < 20 + seen.label.height() && !white; ++y)
            white = seen.onScreen.pixel(x, y) == qRgb(255, 255, 255);
    QVERIFY(white);
}

namespace {
// Notes each paint of a window, and whether one of the program's boxes was
// on the screen then.
class PaintLog : public QObject
{
public:
    QList<bool> boxShown;
    // On every paint of the watched window, records whether a visible frmMsgBox existed at that
    // moment.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            bool shown = false;
            for (QWidget *w : QApplication::topLevelWidgets())
                shown = shown || (qobject_cast<frmMsgBox *>(w) && w->isVisible());
            boxShown << shown;
        }
        // Returning false lets every event go on to the window.
        return false;
    }
};
} // namespace

void TestMsgBox::windowsRepaintBeforeTheBoxCopiesThem()
{
    // A box that follows another (the code input box, then "not registered")
    // copies the screen under it: the windows there must have painted over
    // the first box's remains before the copy is taken.
    QWidget behind;
    behind.setGeometry(QRect(QPoint(0, 0), screenPixels()));
    behind.show();
    QVERIFY(QTest::qWaitForWindowExposed(&behind));
    // Pending paints are flushed before the filter is installed, so only later paints are logged.
    QApplication::processEvents();
    PaintLog log;
    behind.installEventFilter(&log);

    // Arms a click on the input dialog's OK button, so exec returns Accepted.
    ModalAnswer::clickButton(QStringLiteral("OK"));
    QInputDialog input(&behind);
    input.setLabelText(QStringLiteral("銘柄コード４桁を入力してください。"));
    QCOMPARE(input.exec(), int(QDialog::Accepted));
    // Paints logged while the input dialog was up are dropped; only those after it closed count.
    log.boxShown.clear();
    Seen seen;
    answer(seen, QStringLiteral("OK"));
    userMsgBox(QStringLiteral("入力コードは登録されていません。"), 16, QString());
    QVERIFY(seen.custom);
    // At least one paint must have happened while no box was visible, that is, between the input
    // dialog closing and the message box appearing.
    QVERIFY2(log.boxShown.contains(false), "the window under the box did not repaint before the box copied it");
}

void TestMsgBox::withoutAScreenCopyTheProgramsWindowsShowThrough()
{
    // Shows a top-level window filled with one colour at a given screen rectangle and waits until
    // it is exposed.
    const auto coloured = [](QWidget &w, QColor c, QRect at) {
        w.setAutoFillBackground(true);
        QPalette pal = w.palette();
        pal.setColor(QPalette::Window, c);
        w.setPalette(pal);
        w.setGeometry(at);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    };
    QWidget back, front, box;
    coloured(back, QColor(10, 200, 10), QRect(0, 0, 300, 200));
    coloured(front, QColor(200, 10, 10), QRect(100, 0, 300, 200));
    coloured(box, QColor(255, 255, 255), QRect(50, 50, 100, 100));
    front.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&front));
    // The image covers the given screen rectangle, so image point (x, y) is screen point (50 + x,
    // 50 + y); box is passed as the window to leave out.
    const QImage under = clsMsgBox::programWindowsUnder(QRect(50, 50, 400, 200), &box);
    QCOMPARE(under.size(), QSize(400, 200));
    // (10, 10) is screen (60, 60): inside back and the left-out box, and left of front, which
    // starts at x 100.
    QCOMPARE(under.pixel(10, 10), qRgb(10, 200, 10));  // the back window; the box itself left out
    // (100, 10) is screen (150, 60), where back and front overlap; the active front window is
    // drawn on top.
    QCOMPARE(under.pixel(100, 10), qRgb(200, 10, 10)); // the active window on top
    // (390, 190) is screen (440, 240), outside all three windows.
    QCOMPARE(under.pixel(390, 190), qRgb(0, 0, 0));    // nothing of the program
}

void TestMsgBox::crystalPictureDarkensWhatLiesBeneath()
{
    QWidget under;
    under.resize(200, 120);
    under.setAutoFillBackground(true);
    QPalette pal = under.palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    under.setPalette(pal);
    QWidget panel(&under);
    panel.setGeometry(20, 20, 80, 60);
    under.show();
    QVERIFY(QTest::qWaitForWindowExposed(&under));
    // The panel should show the white below it darkened: 255 masked with 0x73 gives 0x73 in each
    // channel.
    clsMsgBox::CrystalPicture(&under, &panel);
    QVERIFY(panel.isVisible());
    QCOMPARE(panel.grab().toImage().pixel(40, 30), qRgb(0x73, 0x73, 0x73));
    // A point outside the panel keeps the parent's white.
    QCOMPARE(under.grab().toImage().pixel(150, 100), qRgb(255, 255, 255));
}

void TestMsgBox::busyPointerIsReset()
{
    // The override cursor is pushed twice, so both levels must be cleared, not just the top one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool busy = true;
    Seen seen;
    // Read while the box is open, so the check shows that the box itself cleared the busy pointer.
    answer(seen, QStringLiteral("OK"), [&](QWidget *) { busy = QApplication::overrideCursor() != nullptr; });
    userMsgBox(QStringLiteral("砂時計"), 0, QString(), 0, 0);
    QVERIFY(!busy);
}

void TestMsgBox::fallbackToTheRuntimeBox_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("answer");
    // 54 is 0x36 and 0x37 is strip 7, naming strips 6 and 7; 0x94 names picture 9. None of these
    // exist in the own box, so a QMessageBox opens instead. 続行 answers 11.
    QTest::newRow("54: strip 6 has no strip") << 54 << QStringList{"キャンセル", "再実行", "続行"} << "続行" << 11;
    QTest::newRow("icon digit 9 has no picture") << 0x94 << QStringList{"はい", "いいえ"} << "はい" << 6;
    QTest::newRow("strip 7") << 0x37 << QStringList{"OK"} << "OK" << 1;
}

void TestMsgBox::fallbackToTheRuntimeBox()
{
    QFETCH(int, style);
    QFETCH(QStringList, buttons);
    QFETCH(QString, click);
    QFETCH(int, answer);
    QStringList shown;
    QString text, title;
    bool hasIcon = true;
    ModalAnswer::act([&](QWidget *w) {
        // A widget that is not a QMessageBox is ignored, leaving hasIcon true and shown empty, so
        // the checks below fail.
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        text = box->text();
        title = box->windowTitle();
        hasIcon = box->icon() != QMessageBox::NoIcon;
        for (QAbstractButton *b : box->buttons())
            shown << b->text().remove(QLatin1Char('&')).section(QLatin1Char('('), 0, 0);
        for (QAbstractButton *b : box->buttons())
            if (b->text().remove(QLatin1Char('&')).startsWith(click))
                b->click();
    });
    QCOMPARE(int(userMsgBox(QStringLiteral("代わりの箱"), style, QStringLiteral("題名"), 0, 0)), answer);
    QCOMPARE(text, QStringLiteral("代わりの箱"));
    // The fallback box takes the program's name as its title even though 題名 was passed, and it
    // shows no icon.
    QCOMPARE(title, QStringLiteral("Kabrelo"));
    QVERIFY(!hasIcon);
    // Sorting both lists makes the check independent of the order in which QMessageBox lays out
    // its buttons.
    shown.sort();
    buttons.sort();
    QCOMPARE(shown, buttons);
    // Nothing of the custom box is left behind to block the next one.
    Seen seen;
    ::answer(seen, QStringLiteral("OK"));
    QCOMPARE(int(userMsgBox(QStringLiteral("次"), 0, QString(), 0, 0)), 1);
    QVERIFY(seen.custom);
}

void TestMsgBox::missingDatabaseIsToldInThisBox()
{
    TestEnv env; // a program folder without kabu.mdb
    int ended = -1;
    // The terminator is replaced so that the program's end is only recorded; it is reset
    // afterwards so later tests run with the default.
    setProgramTerminator([&ended](int code) { ended = code; });
    Seen seen;
    QString text;
    answer(seen, QStringLiteral("OK"), [&text](QWidget *w) { text = static_cast<frmMsgBox *>(w)->laMesse->text(); });
    Check_Database();
    setProgramTerminator({});
    QVERIFY(seen.custom);
    QCOMPARE(text, QStringLiteral("Kabreloデータベースが見つかりません。"));
    // Picture 1 is the one that style 16 shows in stripsPicturesAndAnswers.
    QCOMPARE(seen.icons, QList<int>{1});
    QCOMPARE(seen.title, QStringLiteral("Kabrelo"));
    QCOMPARE(ended, 1);
}

namespace {

// A line of letters without a blank, `length` characters long.
QString letters(qsizetype length)
{
    // Cycles through a to z, so the result has no blank where wrapping could break it.
    QString s(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        s[i] = QLatin1Char(char('a' + i % 26));
    return s;
}

// What a box showed of its message, and where it stood.
struct Shown
{
    QRect frame;
    QRect screen;
    QString text;
    QRect label;    // the message's label inside the box
    QSize needed;   // what the label needs to show its text whole
    QSize box;
    int overrun = 0; // how far the widest line the label draws runs past its right edge
    int buttonsTop = -1; // the top of the strip or the buttons, inside the box
};

// How far the widest line of `label` runs past its right edge as it lays the
// text out: a run that its wrapping cannot break is drawn cut there.
int overrunOf(const QLabel *label)
{
    // Each line's room is the label's contents width, without margins or frame.
    const int width = label->contentsRect().width();
    QTextOption option;
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    qreal widest = 0;
    // Each '\n'-separated paragraph is laid out as the label would lay it out, with the label's
    // font and wrap mode.
    for (const QString &paragraph : label->text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // naturalTextWidth is the width a line needs; with word wrap, a run with no break
            // point still exceeds the set line width.
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
    }
    // For example, a widest line of 512.3 in a 400-pixel label gives 113, and lines that fit give
    // 0.
    return std::max(int(std::ceil(widest)) - width, 0);
}

Shown lookAtBox(QWidget *w)
{
    Shown s;
    s.frame = w->frameGeometry();
    s.screen = w->screen()->geometry();
    s.box = w->size();
    QLabel *label = nullptr;
    if (auto *box = qobject_cast<frmMsgBox *>(w)) {
        // In the own box the label is laMesse, and buttonsTop is the y of the visible strip.
        label = box->laMesse;
        for (int n = 0; n < MsgBoxLayout::StripCount; ++n)
            if (box->picButton(n)->isVisibleTo(box))
                s.buttonsTop = box->picButton(n)->y();
    } else {
        // In a QMessageBox the message label is found by Qt's object name, and the buttons by the
        // button box, mapped into the box's coordinates.
        label = w->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (auto *buttons = w->findChild<QDialogButtonBox *>())
            s.buttonsTop = buttons->mapTo(w, QPoint(0, 0)).y();
    }
    if (label) {
        s.text = label->text();
        s.label = QRect(label->mapTo(w, QPoint(0, 0)), label->size());
        // A wrapping label needs heightForWidth at its actual width; other labels use their size
        // hint.
        s.needed = label->hasHeightForWidth() ? QSize(label->width(), label->heightForWidth(label->width()))
                                              : label->sizeHint();
        s.overrun = overrunOf(label);
    }
    return s;
}

// How the runtime's box stood before it kept to its screen: QMessageBox as it
// comes, with the row that holds it open to its title's width.
Shown plainRuntimeBox(const QString &text)
{
    Shown plain;
    ModalAnswer::act([&plain](QWidget *w) {
        plain = lookAtBox(w);
        // The callback clicks OK so that exec below returns.
        ModalAnswer::click(w, QStringLiteral("OK"));
    });
    QMessageBox box;
    box.setText(text);
    box.setWindowTitle(QStringLiteral("Kabrelo"));
    box.setIcon(QMessageBox::Critical);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    // Adds a fixed-width spacer row spanning every column, so the plain box is at least the width
    // TitleBar::widthFor gives for its title.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBar::widthFor(box.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    return plain;
}

} // namespace

void TestMsgBox::boxesKeepToTheScreen_data()
{
    QTest::addColumn<bool>("runtime"); // Vb::MsgBox, else the program's own box
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("fits"); // shown as it always was
    // 11 + 204 + 4 = 219 characters.
    const QString path = QStringLiteral("/home/kabu/") + letters(204) + QStringLiteral(".kbr"); // 219 characters
    QStringList many;
    // 5,000 numbered lines, far more than a screen's height can hold.
    for (int i = 1; i <= 5000; ++i)
        many << QStringLiteral("%1行目: 読めません").arg(i);
    const struct
    {
        const char *name;
        QString message;
        bool cut;
        bool fits = false;
    } texts[] = {
        {"20,000-character line", QStringLiteral("読めない行です: ") + letters(20000), true},
        {"5,000,000-character line", QStringLiteral("読めない行です: ") + letters(5000000), true},
        {"219-character path", QStringLiteral("ファイルを読めません。\n") + path, false},
        {"60-character value", QStringLiteral("値が正しくありません: ") + letters(60), false},
        // A restore's refusal quoting a value of 20,000 digits: its first 100 and "…".
        {"quoted run of digits", QStringLiteral("次のファイルはインポートできませんでした。そのテーブルは元のままです。\n"
                                                "20031215_PRICE_LIST2002.BAK (2行目): Stt の値「")
                                     + QString(100, QLatin1Char('7')) + QStringLiteral("…」は使えません。"),
         false},
        {"212-character file name", QStringLiteral("次のファイルはインポートできませんでした。\n20031215_")
                                        + letters(199) + QStringLiteral(".BAK: 読めません。"),
         false},
        {"5,000 short lines", many.join(QLatin1Char('\n')), true},
        {"short message", QStringLiteral("株価データの取り込みに失敗しました。\n"
                                         "インターネットへの接続を確認してから、もう一度実行してください。"),
         false, true},
    };
    // Each text becomes two rows, one per kind of box, with the same expectations.
    for (const auto &t : texts) {
        QTest::addRow("own box, %s", t.name) << false << t.message << t.cut << t.fits;
        QTest::addRow("runtime box, %s", t.name) << true << t.message << t.cut << t.fits;
    }
}

void TestMsgBox::boxesKeepToTheScreen()
{
    QFETCH(bool, runtime);
    QFETCH(QString, message);
    QFETCH(bool, cut);
    QFETCH(bool, fits);
    Shown shown;
    ModalAnswer::act([&shown](QWidget *w) {
        shown = lookAtBox(w);
        ModalAnswer::click(w, QStringLiteral("OK"));
    });
    // Vb::MsgBox for the runtime rows and userMsgBox otherwise, both with style 16.
    const int answer = runtime ? Vb::MsgBox(message, 16) : userMsgBox(message, 16, QString(), 0, 0);
    // The click answered the box and the program went on.
    QCOMPARE(answer, 1);
    // The frame geometry includes the window decorations, so the whole window with its title bar
    // must lie on its screen.
    QVERIFY2(shown.screen.contains(shown.frame),
             qPrintable(QStringLiteral("box %1,%2 %3x%4 off a screen of %5x%6")
                            .arg(shown.frame.x()).arg(shown.frame.y()).arg(shown.frame.width())
                            .arg(shown.frame.height()).arg(shown.screen.width()).arg(shown.screen.height())));
    // The message shows whole within the box, from its beginning.
    QVERIFY(QRect(QPoint(0, 0), shown.box).contains(shown.label));
    QVERIFY(shown.needed.width() <= shown.label.width() && shown.needed.height() <= shown.label.height());
    // Every line is drawn whole: a run without a place to break it is broken
    // anywhere, not cut at the label's right edge.
    QVERIFY2(shown.overrun == 0, qPrintable(QStringLiteral("a line runs %1 pixels past the label's %2")
                                                .arg(shown.overrun).arg(shown.label.width())));
    // An ellipsis (U+2026) at the end marks a message that was cut, and only such a message.
    QCOMPARE(shown.text.endsWith(QChar(0x2026)), cut);
    if (fits) {
        // A message that fits shows as it always did.
        QCOMPARE(shown.text, message);
        if (runtime) {
            const Shown plain = plainRuntimeBox(message);
            // A fitting message in the runtime box must stand exactly where an unmodified
            // QMessageBox would.
            QCOMPARE(shown.frame, plain.frame);
        } else {
            // For the own box, the window size follows from the label size as
            // MsgBoxLayout::windowSize computes it.
            QCOMPARE(shown.box, MsgBoxLayout::windowSize(shown.label.size()));
        }
        return;
    }
    // Lines break where the box needs it, and a blank at a break goes.
    QString seen = shown.text;
    // The ellipsis is dropped and all whitespace removed, so inserted line breaks and dropped
    // blanks do not affect the comparison.
    if (cut)
        seen.chop(1);
    const QRegularExpression blanks(QStringLiteral("\\s"));
    seen.remove(blanks);
    // Requiring more than 20 characters stops a box that shows almost nothing from passing the
    // prefix check.
    QVERIFY(seen.size() > 20);
    message.remove(blanks);
    if (cut)
        QVERIFY(message.startsWith(seen));
    else
        QCOMPARE(seen, message); // to its end, the closing "…」" of a quote too
}

void TestMsgBox::givenPositionOffTheScreenIsMovedOntoIt()
{
    Shown shown;
    ModalAnswer::act([&shown](QWidget *w) {
        shown = lookAtBox(w);
        ModalAnswer::click(w, QStringLiteral("OK"));
    });
    // 60000 twips is 4000 pixels along each axis.
    QCOMPARE(int(userMsgBox(QStringLiteral("画面の外"), 0, QString(), 60000, 60000)), 1);
    QVERIFY(shown.screen.contains(shown.frame));
    // The box is moved only as far as needed: its frame's bottom-right corner meets the screen's.
    QCOMPARE(shown.frame.bottomRight(), shown.screen.bottomRight());
}

// Characters the box's face lacks are drawn in another face whose lines are
// taller (Hangul in the CJK fallback face, an emoji and Hebrew in DejaVu): a
// message of many such lines is cut to the room the lines really take, and
// ends above the strip or the buttons.
void TestMsgBox::linesInAnotherFaceStayAboveTheButtons_data()
{
    QTest::addColumn<bool>("runtime");
    QTest::newRow("own box") << false;
    QTest::newRow("runtime box") << true;
}

void TestMsgBox::linesInAnotherFaceStayAboveTheButtons()
{
    QFETCH(bool, runtime);
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
        lines << QStringLiteral("%1行目 안녕하세요 \U0001F600 שלום").arg(i);
    const QString message = lines.join(QLatin1Char('\n'));
    Shown shown;
    ModalAnswer::act([&shown](QWidget *w) {
        shown = lookAtBox(w);
        ModalAnswer::click(w, QStringLiteral("OK"));
    });
    QCOMPARE(runtime ? Vb::MsgBox(message, 16) : userMsgBox(message, 16, QString(), 0, 0), 1);
    QVERIFY(shown.screen.contains(shown.frame));
    QVERIFY(shown.text.startsWith(lines.first()));
    QVERIFY(shown.text.endsWith(QChar(0x2026)));
    QVERIFY(shown.needed.height() <= shown.label.height());
    // buttonsTop stays -1 when no strip or button box was found, so this also checks that one was
    // found.
    QVERIFY(shown.buttonsTop > 0);
    QVERIFY2(shown.label.bottom() < shown.buttonsTop,
             qPrintable(QStringLiteral("the message ends at %1, the buttons start at %2")
                            .arg(shown.label.bottom()).arg(shown.buttonsTop)));
}

QTEST_MAIN(TestMsgBox)
#include "test_msgbox.moc"
