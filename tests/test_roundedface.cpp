// The rounded face that the message box names ("HG丸ｺﾞｼｯｸM-PRO") is found by
// every name a face has, so a rounded face that a Japanese desktop lists
// under its Japanese name is still the one chosen. The test's own font
// configuration gives one installed face the names of a rounded face, a
// Japanese one and an English one, as such faces carry them.
#include "fontface.h"
#include "frmmsgbox.h"
#include "vbfont.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString roundedName = QStringLiteral("Test Maru Gothic");

// The machine's fonts and rules, with one face renamed as it is read, and a
// cache of the test's own, so the renaming happens and stays private.
bool writeFontConfig(const QString &folder)
{
    QFile file(folder + QStringLiteral("/fonts.conf"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString conf = QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <cachedir>%1/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <match target="scan">
    <test name="family"><string>Noto Sans CJK KR</string></test>
    <edit name="family" mode="assign_replace"><string>テスト丸ゴシック</string><string>%2</string></edit>
    <edit name="familylang" mode="assign_replace"><string>ja</string><string>en</string></edit>
  </match>
</fontconfig>
)")
                               .arg(folder, roundedName);
    return file.write(conf.toUtf8()) > 0;
}

using Names = QList<QPair<QString, QString>>;

} // namespace

class TestRoundedFace : public QObject
{
    Q_OBJECT
private slots:
    // Under C and under ja_JP.UTF-8 alike: the table gives the rounded face,
    // and the message box draws its message with it.
    void theMessageBoxTakesTheRoundedFace()
    {
        QCOMPARE(VbFont::family(QStringLiteral("HG丸ｺﾞｼｯｸM-PRO")), roundedName);
        frmMsgBox box;
        QCOMPARE(drawnFace(box.laMesse->font()), roundedName);
        // The other faces stay as they are.
        QCOMPARE(VbFont::family(QStringLiteral("ＭＳ Ｐゴシック")), QStringLiteral("IPAPGothic"));
    }

    void choiceFromTheNames_data()
    {
        QTest::addColumn<QList<Names>>("faces");
        QTest::addColumn<QString>("chosen");
        const Names ipa{{QStringLiteral("IPA Pゴシック"), QStringLiteral("ja")}, {QStringLiteral("IPAPGothic"), QStringLiteral("en")}};
        const Names maruJa{{QStringLiteral("モトヤLマルベリ3等幅"), QStringLiteral("ja")},
                           {QStringLiteral("MotoyaLMaru"), QStringLiteral("en")}};
        const Names maruEn{{QStringLiteral("MotoyaLMaru"), QStringLiteral("en")},
                           {QStringLiteral("モトヤLマルベリ3等幅"), QStringLiteral("ja")}};
        const Names rounded{{QStringLiteral("Rounded Mplus 1c"), QStringLiteral("en")}};
        const Names noLang{{QStringLiteral("Zen Maru Gothic"), QString()}, {QStringLiteral("Zen 丸ゴシック"), QString()}};
        QTest::newRow("none rounded") << QList<Names>{ipa} << QString();
        QTest::newRow("Japanese name listed first") << QList<Names>{ipa, maruJa} << QStringLiteral("MotoyaLMaru");
        QTest::newRow("English name listed first") << QList<Names>{maruEn, ipa} << QStringLiteral("MotoyaLMaru");
        QTest::newRow("two rounded, one order") << QList<Names>{rounded, maruJa} << QStringLiteral("MotoyaLMaru");
        QTest::newRow("two rounded, other order") << QList<Names>{maruEn, rounded} << QStringLiteral("MotoyaLMaru");
        QTest::newRow("no languages") << QList<Names>{noLang} << QStringLiteral("Zen Maru Gothic");
    }

    void choiceFromTheNames()
    {
        QFETCH(QList<Names>, faces);
        QTEST(VbFont::roundedFamily(faces), "chosen");
    }
};

int main(int argc, char *argv[])
{
    QTemporaryDir folder;
    if (!folder.isValid() || !writeFontConfig(folder.path()))
        return 1;
    qputenv("FONTCONFIG_FILE", QFile::encodeName(folder.path() + QStringLiteral("/fonts.conf")));
    QApplication app(argc, argv);
    TestRoundedFace test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_roundedface.moc"
