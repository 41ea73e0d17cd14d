/*
 * Builds the modal About dialog at fixed design coordinates and lets it start the
 * system-information program named in the machine registry. The constructor places every widget
 * through tw or Twips::toPixels, fills the version label from the application's version string via
 * versionText, and wires OK to accept and the second button to cmdSysInfo_Click. That handler
 * tries a path value first, then a folder holding MSINFO32.EXE, and shows a message when neither
 * starts.
 */
#include "frmabout.h"

#include "basmaster.h"
#include "forms.h"
#include "msgbox.h"
#include "registry.h"
#include "titlebar.h"
#include "twips.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QVersionNumber>

namespace Vesslor {

namespace {
// Runs each of the four design figures (left, top, width, height) through Twips::toPixels, so
// every placement below can keep the design's own numbers.
QRect tw(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}
}

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    Forms::load(this);
    setModal(true);
    setWindowTitle(QStringLiteral("Vesslorのﾊﾞｰｼﾞｮﾝ情報"));
    TitleBar::design(this, TitleBar::closeOnly);
    setFixedSize(Twips::toPixels(5730), Twips::toPixels(2010));

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    picIcon->setGeometry(tw(240, 240, 540, 540));

    lblTitle = new QLabel(QStringLiteral("Kabrelo Vesslor"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(tw(1050, 180, 3885, 420));
    QFont big = lblTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lblTitle->setFont(big);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(tw(1050, 600, 3885, 255));
    // Missing parts of the version string read as 0: "1.2" shows as 1.2.0, and an empty version
    // shows as 0.0.0.
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    lblVersion->setText(versionText(v.majorVersion(), v.minorVersion(), v.microVersion()));

    // A grey line with a white one just below it draws the divider between the title block and the
    // description. Each line is one pixel high, whatever the scale.
    auto *grey = new QFrame(this);
    grey->setGeometry(Twips::toPixels(120), Twips::toPixels(945), Twips::toPixels(5490), 1);
    grey->setStyleSheet(QStringLiteral("background: #808080"));
    auto *white = new QFrame(this);
    white->setGeometry(Twips::toPixels(120), Twips::toPixels(960), Twips::toPixels(5490), 1);
    white->setStyleSheet(QStringLiteral("background: #ffffff"));

    lblDescription = new QLabel(QStringLiteral("このツールはKabreloのデータメンテナンスツールです。"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblDescription->setGeometry(tw(240, 1080, 3900, 600));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(tw(4260, 1080, 1260, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    cmdSysInfo = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(tw(4260, 1530, 1260, 345));
    // Without auto-default, Enter stays with OK, the default button, even while this button has
    // the focus.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

frmAbout::~frmAbout()
{
    Forms::unload(this);
}

QString frmAbout::versionText(int major, int minor, int revision)
{
    // The parts are plain integer arguments, so 1, 2, 3 gives "ﾊﾞｰｼﾞｮﾝ 1.2.3" with no padding.
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3").arg(major).arg(minor).arg(revision);
}

void frmAbout::cmdSysInfo_Click()
{
    // The system-information program is where the machine registry says: its
    // own path, or else its folder holding MSINFO32.EXE.
    const auto text = [](const QString &key, const QString &value) {
        const auto v = Registry::queryValue(programName(), Registry::HKEY_LOCAL_MACHINE, key, value);
        // Only a string value counts. Its text is cut at the first NUL, so a value stored with a
        // trailing NUL still gives a usable path.
        return (v && v->type == Registry::REG_SZ) ? v->text.section(QChar(0), 0, 0) : QString();
    };
    const QString path = text(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"));
    // A path that is empty or fails to start falls through to the folder lookup rather than ending
    // the handler here.
    if (!path.isEmpty() && QProcess::startDetached(path, {}))
        return;
    const QString folder =
        text(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"));
    if (!folder.isEmpty()) {
        const QString program = QDir(folder).filePath(QStringLiteral("MSINFO32.EXE"));
        // The file must exist before it is started; a missing program, or one that fails to start,
        // leads to the message below.
        if (QFileInfo::exists(program) && QProcess::startDetached(program, {}))
            return;
    }
    Vb::MsgBox(QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"), 16, QString(), this);
}

} // namespace Vesslor
