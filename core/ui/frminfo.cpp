/*
 * Builds and runs the start-up tips dialog: a titled frame holding a gradient picture with a
 * word-wrapped text label over it, a check box and Next and Close buttons. The constructor fills
 * m_pages from pages() and shows page 0. Show_Next() moves to the next page and closes after the
 * last. Every close goes through done(), which stores the check box in "StartInfo" only when the
 * box is not hidden, so the Help menu's showing leaves the stored choice untouched.
 */
#include "frminfo.h"

#include "basreg.h"
#include "forms.h"
#include "titlebar.h"
#include "vbfont.h"
#include "twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace {


// Paints a vertical gradient from cream at the top to pale blue at the bottom over the whole
// pixmap, so none of the new pixmap's undefined contents show.
QPixmap backgroundPicture(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(255, 253, 235));
    g.setColorAt(1, QColor(225, 238, 250));
    p.fillRect(pm.rect(), g);
    return pm;
}

// The title is indented four spaces and followed by an empty line, then the lines; pageOf("T",
// {"a", "b"}) gives "    T\r\n\r\na\r\nb".
QString pageOf(const QString &title, const QStringList &lines)
{
    return (QStringList{QStringLiteral("    ") + title, QString()} + lines).join(QStringLiteral("\r\n"));
}

} // namespace

// Returns the eleven pages in showing order; PageCount must equal their number, since Show_Next
// closes the window once the index reaches it.
QStringList frmInfo::pages()
{
    return {
        pageOf(QStringLiteral("Kabreloの特徴"),
             {QStringLiteral("①日経平均株価をタイトルバーに表示"), QStringLiteral("②登録された株価を20分ディレイで表示"),
              QStringLiteral("③複数の追跡銘柄を設定して株価を監視"), QStringLiteral("④ホームトレードページ設定機能を搭載"),
              QStringLiteral("⑤インターネットエクスプローラのお気に入りに対応"), QStringLiteral("⑥ビジュアルインターフェイスの採用"),
              QStringLiteral("⑦株価ボードのカスタマイズ等の詳細設定機能搭載")}),
        pageOf(QStringLiteral("日経平均株価をﾘｱﾙﾀｲﾑで表示"),
             {QStringLiteral("取引時間中、日経平均株価を定期的に取り込んでタイトルバーに表示します。"),
              QStringLiteral("①【銘柄管理】→【ﾀｲﾄﾙﾊﾞｰに日経平均株価表示】"),
              QStringLiteral("②ツールバーの「タイトルバーに日経平均を表示」ボタン")}),
        pageOf(QStringLiteral("登録された株価を20分ﾃﾞｨﾚｲで表示"),
             {QStringLiteral("登録した銘柄の株価を株価ボードに表示し、取引時間中は自動で更新します。"),
              QStringLiteral("①【銘柄管理】→【株価ボード】→【銘柄ｺｰﾄﾞ入力】"),
              QStringLiteral("②【銘柄管理】→【株価ボード】→【銘柄ｺｰﾄﾞﾘｽﾄ選択】"),
              QStringLiteral("③ツールバーの「株価ボード」ボタン")}),
        pageOf(QStringLiteral("複数の追跡銘柄を設定して株価を監視"),
             {QStringLiteral("気になる銘柄を追跡銘柄に指定すると、まとめて株価ボードやホームページを開けます。"),
              QStringLiteral("①【銘柄管理】→【追跡銘柄ｴﾃﾞｨﾀの表示】"),
              QStringLiteral("②【銘柄管理】→【株価ボード】→【追跡銘柄株価ﾎﾞｰﾄﾞ】"),
              QStringLiteral("③ツールバーの「追跡銘柄株価ボードの表示」ボタン")}),
        pageOf(QStringLiteral("ホームトレードページ設定機能を搭載"),
             {QStringLiteral("お使いの証券会社のホームトレードページを３つまで登録できます。"),
              QStringLiteral("①【表示】→【ｵﾌﾟｼｮﾝ】でページを設定"),
              QStringLiteral("②【表示】→【ﾎｰﾑﾄﾚｰﾄﾞ】で表示"),
              QStringLiteral("③ツールバーの「ホームトレード」ボタン")}),
        pageOf(QStringLiteral("株価取込機能搭載"),
             {QStringLiteral("インターネットから市場全体の終値を取り込み、株価データとして保存します。"),
              QStringLiteral("①【ﾁｬｰﾄ】→【株価取込】"),
              QStringLiteral("②【ﾁｬｰﾄ】→【ｴｸｾﾙ(CSV)ｲﾝﾎﾟｰﾄ】"),
              QStringLiteral("③ツールバーの「株価取込の実行」ボタン")}),
        pageOf(QStringLiteral("株価一覧をオフラインで表示可能"),
             {QStringLiteral("取り込んだ株価データは、インターネットに接続していなくても一覧で見られます。"),
              QStringLiteral("①【ﾁｬｰﾄ】→【株価一覧】"),
              QStringLiteral("②【ﾁｬｰﾄ】→【株価一覧の検索】"),
              QStringLiteral("③ツールバーの「株価一覧の表示」ボタン")}),
        pageOf(QStringLiteral("各種テクニカルチャートの表示"),
             {QStringLiteral("ローソク足、移動平均、一目均衡表、ボリンジャーバンドなどを表示し、印刷できます。"),
              QStringLiteral("①【ﾁｬｰﾄ】→【ﾃｸﾆｶﾙﾁｬｰﾄ】"),
              QStringLiteral("②【ﾁｬｰﾄ】→【各種チャートの詳細設定】"),
              QStringLiteral("③ツールバーの「テクニカルチャートの表示」ボタン")}),
        pageOf(QStringLiteral("インターネットエクスプローラのお気に入りに対応"),
             {QStringLiteral("お気に入りに登録したページを、Kabreloの中から開けます。"),
              QStringLiteral("①【表示】→【ｲﾝﾀｰﾈｯﾄｴｸｽﾌﾟﾛｰﾗのお気に入り】"),
              QStringLiteral("②ツールバーの「ｲﾝﾀｰﾈｯﾄｴｸｽﾌﾟﾛｰﾗのお気に入り」ボタン")}),
        pageOf(QStringLiteral("ビジュアルインターフェイスの採用"),
             {QStringLiteral("ドラッグ＆ドロップや右クリックメニューで操作でき、複数のページを同時に開けます。"),
              QStringLiteral("①追跡銘柄エディタでは銘柄をドラッグ＆ドロップで移動"),
              QStringLiteral("②株価ボードの右クリックで銘柄管理メニュー"),
              QStringLiteral("③【ｳｲﾝﾄﾞｳ】で開いている画面を並べて表示")}),
        pageOf(QStringLiteral("株価ボードのカスタマイズ等の詳細設定機能搭載"),
             {QStringLiteral("株価ボードの色や大きさ、更新間隔、チャートの初期値などを細かく設定できます。"),
              QStringLiteral("①【表示】→【ｵﾌﾟｼｮﾝ】"),
              QStringLiteral("②ツールバーの「オプション画面の表示」ボタン"), QString(),
              QStringLiteral("ワンポイント・アドバイスは以上で終了です。")}),
    };
}

frmInfo::frmInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    Forms::load(this);
    setModal(true);
    setWindowTitle(QStringLiteral("Kabrelo"));
    TitleBar::design(this, TitleBar::closeOnly);
    setFixedSize(Twips::toPixels(5505), Twips::toPixels(3720));

    // Positions are given in twips and converted to pixels, as are the window size above and the
    // controls below.
    fraInfo = new QGroupBox(QStringLiteral("ワンポイント・アドバイス"), this);
    fraInfo->setObjectName(QStringLiteral("fraInfo"));
    fraInfo->setGeometry(TwipsRect::toPixels(120, 60, 5265, 2895));

    // The picture and the text label share this rectangle; the text is inset by 4 pixels on each
    // side and, created later, is stacked above the picture.
    const QRect inside = TwipsRect::toPixels(120, 300, 5025, 2475);
    Image1 = new QLabel(fraInfo);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(inside);
    Image1->setPixmap(backgroundPicture(inside.size()));

    lblInfo = new QLabel(fraInfo);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(inside.adjusted(4, 4, -4, -4));
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo->setWordWrap(true);
    lblInfo->setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));

    chkVisible = new QCheckBox(QStringLiteral("次回からこの画面を表示しない"), this);
    chkVisible->setObjectName(QStringLiteral("chkVisible"));
    chkVisible->setGeometry(TwipsRect::toPixels(120, 3120, 3000, 300));
    chkVisible->setChecked(false);

    // As the default button, Next answers Enter.
    cmdNext = new QPushButton(QStringLiteral("次へ"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setGeometry(TwipsRect::toPixels(3120, 3060, 1095, 375));
    cmdNext->setDefault(true);
    connect(cmdNext, &QPushButton::clicked, this, &frmInfo::Show_Next);

    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(TwipsRect::toPixels(4290, 3060, 1095, 375));
    // Without auto-default, focusing Close does not take Enter away from Next.
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    // The pages are loaded and the first is shown only after lblInfo exists, because showPage
    // writes to it.
    m_page = 0;
    m_pages = pages();
    showPage();
}

frmInfo::~frmInfo()
{
    Forms::unload(this);
}

void frmInfo::showPage()
{
    // value() gives an empty string for an index past the end, so no page can be read out of
    // range. The label shows plain text, so the CR LF pairs become single newlines.
    QString text = m_pages.value(m_page);
    lblInfo->setText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // A page that runs longer than its box is set a little smaller.
    QFont f = lblInfo->font();
    // The font goes back to 9.75 points on each page, so a size cut made for a long page does not
    // carry over to the next.
    f.setPointSizeF(9.75);
    lblInfo->setFont(f);
    VbFont::fitText(lblInfo);
}

void frmInfo::Show_Next()
{
    // From the last page (index 10) the index becomes 11, which is not below PageCount, so the
    // window closes instead of drawing a page.
    ++m_page;
    if (m_page < PageCount)
        showPage();
    else
        close();
}

void frmInfo::showFromHelpMenu(QWidget *parent)
{
    // The dialog lives on the stack; exec() blocks until it closes, and the destructor then
    // unloads it.
    frmInfo tips(parent);
    // A hidden check box makes done() skip saving.
    tips.chkVisible->hide();
    tips.exec();
}

void frmInfo::done(int result)
{
    // Every way out (either button, Escape, the close box) passes here.
    if (!chkVisible->isHidden())
        Save_Open(QStringLiteral("StartInfo"), chkVisible->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The setting is written before the base class ends the dialog.
    QDialog::done(result);
}
