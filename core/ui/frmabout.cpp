/*
 * Builds the modal version dialog in code. Every position and size is given in twips and converted
 * to pixels, and the form registers itself with Forms for its lifetime. The title and version text
 * come from the application's name and version, and each is then shrunk to fit. The address line
 * acts as a link through the dialog's own event filter, which opens a mail message. The
 * system-information button starts a program found through two registry lookups and shows an error
 * box when both fail.
 */
#include "frmabout.h"

#include "basreg.h"
#include "forms.h"
#include "msgboxpictures.h"
#include "registry.h"
#include "shellopen.h"
#include "titlebar.h"
#include "twips.h"
#include "usermsgbox.h"
#include "vbfont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QVersionNumber>

namespace {

// An etched line: grey over white.
void etchedLine(QWidget *parent, int left, int top, int width)
{
    // Two one-pixel rules, the grey on top and the white just below it; only position and width
    // are in twips, and the height stays one pixel at any scale.
    auto *grey = new QFrame(parent);
    grey->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), 1);
    grey->setStyleSheet(QStringLiteral("background: #808080"));
    auto *white = new QFrame(parent);
    white->setGeometry(Twips::toPixels(left), Twips::toPixels(top) + 1, Twips::toPixels(width), 1);
    white->setStyleSheet(QStringLiteral("background: #ffffff"));
}
}

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    // Registers the dialog so Forms::all() and lookups by name find it until the destructor
    // unloads it.
    Forms::load(this);
    setModal(true);
    // The application name becomes the title label's text further down; the window itself carries
    // the fixed caption.
    const QString title = QCoreApplication::applicationName();
    setWindowTitle(QStringLiteral("バージョン情報"));
    TitleBar::design(this, TitleBar::closeOnly);
    setFixedSize(Twips::toPixels(5655), Twips::toPixels(2625));

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(msgBoxPicture(0));
    picIcon->setGeometry(TwipsRect::toPixels(240, 240, 540, 540));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(TwipsRect::toPixels(1050, 180, 3885, 480));
    QFont big = lblTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblTitle->setFont(big);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(TwipsRect::toPixels(1050, 660, 3885, 225));

    etchedLine(this, 120, 960, 5400);

    lblDisclaimer = new QLabel(QString(), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setGeometry(TwipsRect::toPixels(255, 1980, 3870, 120));

    Label1 = new QLabel(QStringLiteral("警告...\nYahooファイナンスに障害が発生した場合は、株価を正常に表示できません。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(TwipsRect::toPixels(240, 1020, 5175, 690));

    lblContact = new QLabel(QStringLiteral("ご意見・ご要望はこちらへ："), this);
    lblContact->setObjectName(QStringLiteral("lblContact"));
    // The address takes the whole line under its label, so both show whole.
    lblContact->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblContact->setGeometry(TwipsRect::toPixels(240, 1770, 3885, 210));

    Text1 = new QLineEdit(contactAddress(), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFrame(false);
    // With no frame, no focus and a hand pointer, the box reads as a link, and its left-button
    // releases reach this dialog's eventFilter, installed below.
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setCursor(Qt::PointingHandCursor);
    // Under its label, ending clear of the buttons.
    Text1->setGeometry(TwipsRect::toPixels(240, 2220, 3945, 270));
    QFont link = VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 9);
    link.setUnderline(true);
    Text1->setFont(link);
    Text1->setStyleSheet(QStringLiteral("QLineEdit { color: blue; background: transparent; }"));
    Text1->installEventFilter(this);

    etchedLine(this, 120, 1740, 5400);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect::toPixels(4245, 1830, 1260, 345));
    // Enter clicks OK; the system-information button is not auto-default, so focusing it does not
    // take Enter away from OK.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    cmdSysInfo = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(TwipsRect::toPixels(4245, 2190, 1260, 345));
    cmdSysInfo->setAutoDefault(false);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    // Load: the version record and the title.
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    // Segments missing from the version string read as 0, so "1.5" shows as Version 1.05.0.
    lblVersion->setText(versionText(v.majorVersion(), v.minorVersion(), v.microVersion()));
    lblTitle->setText(title);

    // A long title or version is set smaller rather than cut.
    for (QWidget *w : std::initializer_list<QWidget *>{lblTitle, lblVersion})
        VbFont::fitText(w);
}

frmAbout::~frmAbout()
{
    Forms::unload(this);
}

QString frmAbout::contactAddress()
{
    return QStringLiteral("support@kabrelo.example");
}

QString frmAbout::versionText(int major, int minor, int revision)
{
    // Only the minor number is padded, to at least two digits: 1, 2, 3 gives Version 1.02.3, and
    // 1, 12, 3 gives Version 1.12.3.
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor, 2, 10, QLatin1Char('0')).arg(revision);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        openMail();
        // The release is consumed, so the line edit does not act on it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::openMail()
{
    // The mail program's answer does not matter here.
    ShellOpen::open(QUrl(QStringLiteral("mailto:") + contactAddress()));
}

void frmAbout::cmdSysInfo_Click()
{
    // The system-information program is where the machine registry says: its
    // own path, or else its folder holding MSINFO32.EXE.
    const auto start = [](const QString &program) {
        // An empty path counts as a failure, and nothing is started.
        return !program.isEmpty() && QProcess::startDetached(program, {});
    };
    QString path;
    if (GetKeyValue(Registry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), path)
        && start(path))
        return;
    QString folder;
    // Reached when the first value is missing or its program would not start; the folder's
    // MSINFO32.EXE is checked for before it is started.
    if (GetKeyValue(Registry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                    QStringLiteral("MSINFO"), folder)
        && !folder.isEmpty()) {
        const QString program = QDir(folder).filePath(QStringLiteral("MSINFO32.EXE"));
        if (QFileInfo::exists(program) && start(program))
            return;
    }
    // Style 16 is caption strip 0 with picture 1 of the program's box.
    userMsgBox(QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"), 16, QCoreApplication::applicationName(), 0, 0);
}
