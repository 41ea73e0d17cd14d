#include "frmimport.h"

#include "importreportbox.h"
#include "basdir.h"
#include "basgetdirectory.h"
#include "baspublic.h"
#include "csvimport.h"
#include "folderentries.h"
#include "forms.h"
#include "kabudb.h"
#include "repaintwindows.h"
#include "settingsstore.h"
#include "titlebar.h"
#include "twips.h"
#include "usermsgbox.h"
#include "vbfont.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <cerrno>

namespace {

QRect twips(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

QString program()
{
    return QCoreApplication::applicationName();
}

} // namespace

frmImport::frmImport(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImport"));
    Forms::load(this);
    setModal(true);
    setWindowTitle(QStringLiteral("ｴｸｾﾙ(CSV)ﾃﾞｰﾀ取込"));
    TitleBar::design(this, TitleBar::closeOnly);
    setWindowIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    setFixedSize(Twips::toPixels(7605 - 120), Twips::toPixels(5340 - 405));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips(480, 120, 480, 480));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(Image1->size()));

    Label2 = new QLabel(QStringLiteral("注意事項：インポートディレクトリには、CSVファイルのみ配置してください。"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twips(1320, 180, 5775, 555));
    Label2->setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 11.25));
    Label2->setWordWrap(true);

    Label1 = new QLabel(QStringLiteral("ｲﾝﾎﾟｰﾄﾃﾞｨﾚｸﾄﾘ(&D)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(180, 900, 1575, 195));

    txtDir = new QLineEdit(this);
    txtDir->setObjectName(QStringLiteral("txtDir"));
    txtDir->setGeometry(twips(1800, 840, 4695, 270));
    Label1->setBuddy(txtDir);

    cmdRef = new QPushButton(QStringLiteral("参照"), this);
    cmdRef->setObjectName(QStringLiteral("cmdRef"));
    cmdRef->setGeometry(twips(6540, 840, 915, 315));
    cmdRef->setAutoDefault(false);

    cmdImport = new QPushButton(QStringLiteral("取込実行"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setGeometry(twips(5040, 1380, 1155, 315));
    cmdImport->setDefault(true);

    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twips(6300, 1380, 1155, 315));
    cmdCancel->setAutoDefault(false);

    webDir = new QListWidget(this);
    webDir->setObjectName(QStringLiteral("webDir"));
    webDir->setGeometry(twips(120, 1800, 7395 - 120, 3435 - 405));

    connect(cmdRef, &QPushButton::clicked, this, &frmImport::cmdRef_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmImport::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Load.
    txtDir->setText(GetImportDir());
    showFolder(txtDir->text());
}

frmImport::~frmImport()
{
    Forms::unload(this);
}

QString frmImport::GetImportDir()
{
    const QString dir = SettingsStore::GetSetting(program(), QStringLiteral("Dir"), QStringLiteral("ImportDir"));
    if (IsSpace(dir))
        return Get_SpecialFolder(5);
    return dir;
}

void frmImport::showFolder(const QString &folder)
{
    webDir->clear();
    // Names as the import reads them: a file named in code page 932 is
    // listed by that name, one that neither form reads by its bytes.
    int error = 0;
    for (const FolderEntries::Entry &e : FolderEntries::list(folder, true, &error)) {
        // An entry whose kind cannot be told (a link that leads nowhere) is
        // listed with a warning: the import names it with why.
        const QStyle::StandardPixmap icon = e.untold != 0 ? QStyle::SP_MessageBoxWarning
                                            : e.folder    ? QStyle::SP_DirIcon
                                                          : QStyle::SP_FileIcon;
        auto *item = new QListWidgetItem(style()->standardIcon(icon), e.shown());
        webDir->addItem(item);
    }
    // A folder the disk would not list whole is not shown as if it were:
    // the list ends with why, in a line no file's name can be taken for (it
    // cannot be chosen). A folder that is not there lists nothing, as before.
    if (error != 0 && error != ENOENT && error != ENOTDIR) {
        auto *item = new QListWidgetItem(style()->standardIcon(QStyle::SP_MessageBoxWarning),
                                         QStringLiteral("（フォルダの一覧を最後まで読み込めませんでした：%1）")
                                             .arg(CsvImport::listCause(error)));
        item->setFlags(Qt::ItemIsEnabled);
        webDir->addItem(item);
    }
}

void frmImport::cmdRef_Click()
{
    Set_DirTitle(QStringLiteral("エクセルインポート・ディレクトリ選択"));
    Set_DirOwner(this);
    Set_DirRoot(0);
    Set_DirInit(txtDir->text());
    // The import lists and opens a folder by the name the disk holds, so
    // one named in code page 932 may be chosen too.
    const QString folder = Browse_Folder(true);
    if (folder.isEmpty())
        return;
    txtDir->setText(folder);
    SettingsStore::SaveSetting(program(), QStringLiteral("Dir"), QStringLiteral("ImportDir"), folder);
    showFolder(folder);
}

void frmImport::cmdImport_Click()
{
    if (userMsgBox(QStringLiteral("エクセルデータのインポートには時間がかかります。\r\nインポートを実行しますか？"), 36) != 6)
        return;
    // The import holds the program until it ends: the question's box must be
    // gone from the screen first, or the next box shows it through.
    repaintOpenWindows();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A report that names more files than a box shows comes in a box that
    // scrolls: the user can read every one.
    CsvImport import(KabuDB(), [this](const QString &text, int style) {
        QApplication::restoreOverrideCursor();
        ImportReportBox::tell(text, style, this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    const CsvImport::Result result = import.ImportFolder(txtDir->text());
    QApplication::restoreOverrideCursor();
    // A walk that the database stopped has said so, and which file it was;
    // one that passed over names it could not read has named them.
    if (result == CsvImport::Result::Done)
        userMsgBox(QStringLiteral("インポート完了しました。"), 64);
    else if (result == CsvImport::Result::NoFiles || result == CsvImport::Result::Failed)
        userMsgBox(QStringLiteral("インポートファイルが見つかりません。"), 48);
    showFolder(txtDir->text());
}
