/*
 * Runs the six-page wizard that registers a new stock. Six stacked frames share one place:
 * showPage shows only the current frame and takes the caption from titles. cmdNext_Click checks
 * the current page before moving on, fills the read-only address first from the code and later
 * from the exchanges and market, and on the last page hands the whole dialog to
 * clsDatabase().SaveStock. cmdTest_Click steps back one page without any check. The left side
 * holds drawn pictures and layered title words that never change.
 */
#include "frmmwizard.h"

#include "baspublic.h"
#include "clsdatabase.h"
#include "clsformoperate.h"
#include "forms.h"
#include "kabudb.h"
#include "mdiworkspace.h"
#include "netsites.h"
#include "quotedexcerpt.h"
#include "registerwidgets.h"
#include "stockcode.h"
#include "stockmaster.h"
#include "stockname.h"
#include "twips.h"
#include "usermsgbox.h"
#include "vbcolorui.h"
#include "vbfont.h"
#include "vbruntime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

using namespace RegisterWidgets;

namespace {

// One caption per page, indexed by m_page from 0 to 5; captionOf puts the wizard's name in front
// of it.
const QString titles[] = {QStringLiteral("銘柄コード・業種"),       QStringLiteral("会社名・URL"),
                          QStringLiteral("上場取引所"),             QStringLiteral("市場"),
                          QStringLiteral("日経採用指標"),           QStringLiteral("目標株価・追跡銘柄設定")};

// The code in the portal's address: the exchange's form of it (130A also for
// a stock the register holds as 130a), a code of no such form as it stands.
QString portalCode(const QString &code)
{
    // StockCode::newCode gives the exchange's form or an empty string; an empty result falls back
    // to the trimmed input.
    const QString exchanges = StockCode::newCode(code);
    return exchanges.isEmpty() ? Vb::Trim(code) : exchanges;
}

QString captionOf(int page)
{
    return QStringLiteral("銘柄登録ウイザード　-　") + titles[page];
}

// Like the shared label helper, but wrapping and aligned top-left, for the longer hints.
QLabel *wrapped(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(TwipsRect::toPixels(left, top, width, height));
    return l;
}

// The tall picture on the left: an evening sky over a rising price line.
QPixmap sidePicture(QSize size)
{
    // The pixmap takes the label's size once, at construction. The gradient runs from dark blue at
    // the top to light blue at the bottom.
    QPixmap p(size);
    QPainter g(&p);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0, 32, 96));
    sky.setColorAt(1, QColor(96, 160, 224));
    g.fillRect(p.rect(), sky);
    return p;
}

QPixmap chartPicture(QSize size)
{
    // Image2 lies inside Image1's area, and the transparent fill lets the sky show around the
    // line.
    QPixmap p(size);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(255, 255, 255), 3));
    const int w = size.width(), h = size.height();
    // Five points given as fractions of the size. At 100 by 100 pixels the line runs (5,85),
    // (30,60), (45,70), (70,35), (95,10): it rises with one dip.
    const QPointF line[] = {{0.05 * w, 0.85 * h}, {0.3 * w, 0.6 * h}, {0.45 * w, 0.7 * h},
                            {0.7 * w, 0.35 * h},  {0.95 * w, 0.1 * h}};
    g.drawPolyline(line, 5);
    return p;
}

} // namespace

frmMwizard::frmMwizard(QWidget *parent)
    : QDialog(parent)
{
    setUpDialog(this, "frmMwizard", captionOf(0), 6555, 3495);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(TwipsRect::toPixels(120, 120, 2040, 3240));
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->setPixmap(sidePicture(Image1->size()));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(TwipsRect::toPixels(360, 1620, 1560, 1380));
    Image2->setPixmap(chartPicture(Image2->size()));
    // Each word appears twice. The boxed copy is drawn with a frame; the unboxed, coloured copy
    // sits 60 twips further right and 60 further up, and is 240 narrower and 60 taller.
    const struct
    {
        const char *text;
        int left, top, width, height;
        bool border;
    } words[] = {{"銘柄", 240, 300, 1635, 435, true},
                 {"銘柄", 300, 240, 1395, 495, false},
                 {"登録", 420, 840, 1635, 435, true},
                 {"登録", 480, 780, 1395, 495, false}};
    for (int i = 0; i < 4; ++i) {
        Label14[i] = new QLabel(QString::fromUtf8(words[i].text), this);
        // All four labels share one object name and differ only by the Index property.
        Label14[i]->setObjectName(QStringLiteral("Label14"));
        Label14[i]->setProperty("Index", i);
        Label14[i]->setGeometry(TwipsRect::toPixels(words[i].left, words[i].top, words[i].width, words[i].height));
        Label14[i]->setAlignment(Qt::AlignCenter);
        Label14[i]->setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 20.25));
        if (words[i].border) {
            Label14[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
            // The box takes the height of a line of its big text, on the same middle.
            const int line = int(std::ceil(QFontMetricsF(Label14[i]->font()).height()));
            // For example, a font line of 27 pixels over a contents height of 22 gives grow 5: the
            // top moves up 2 and the bottom down 3. A box already tall enough is left as it is.
            const int grow = line - Label14[i]->contentsRect().height();
            if (grow > 0)
                Label14[i]->setGeometry(Label14[i]->geometry().adjusted(0, -(grow / 2), 0, grow - grow / 2));
        } else {
            // The unboxed copy gets its colour through the palette's text role.
            QPalette pal = Label14[i]->palette();
            pal.setColor(QPalette::WindowText, VbColor::toQColor(0x00C0C0FF));
            Label14[i]->setPalette(pal);
        }
    }

    for (int i = 0; i < 6; ++i) {
        // All six frames share one geometry; only showPage decides which one is seen.
        picInput[i] = new QFrame(this);
        picInput[i]->setObjectName(QStringLiteral("picInput"));
        picInput[i]->setProperty("Index", i);
        picInput[i]->setGeometry(TwipsRect::toPixels(2280, 120, 4155, 2655));
        picInput[i]->setFrameStyle(QFrame::Box | QFrame::Sunken);
        picInput[i]->setAutoFillBackground(true);
    }
    QWidget *p = picInput[0];
    Label7 = label(p, "Label7", QStringLiteral("銘柄コード"), 360, 240, 870, 255);
    // Typing is limited to four characters; Check_Code widens the limit when the stored code is
    // longer.
    txtSCode = edit(p, "txtSCode", 1260, 180, 675, 270, 4);
    VbColor::applyBackColor(txtSCode, 0x00FFFFC0);
    Label6 = label(p, "Label6", QStringLiteral("４桁の銘柄（証券）コードを入力します。"), 360, 540);
    Label8 = label(p, "Label8", QStringLiteral("業種"), 360, 1380);
    comGyou = dropDown(p, "comGyou", 300, 1620, 3615, 300);
    VbColor::applyBackColor(comGyou, 0x00FFFFC0);
    QLabel *hint = label(p, "Label5", QStringLiteral("業種を選択します。"), 360, 1980);
    // This hint on page 0 also becomes Label5[0] further down, next to the two target labels of
    // page 5.
    hint->setProperty("Index", 0);

    p = picInput[1];
    Label2 = label(p, "Label2", QStringLiteral("会社名"), 360, 240);
    txtName = edit(p, "txtName", 300, 480, 3615, 255, 50);
    VbColor::applyBackColor(txtName, 0x00FFFFC0);
    Label3 = wrapped(p, "Label3",
                     QStringLiteral("登録する会社名を入力します。株価ボードのタイトルになりますので、”株式会社”は省略します。"),
                     360, 780, 3600, 540);
    Label1 = label(p, "Label1", QStringLiteral("URL"), 360, 1380);
    txtURL = edit(p, "txtURL", 300, 1620, 3615, 270);
    // The address cannot be typed; cmdNext_Click and Check_Market write it.
    txtURL->setReadOnly(true);
    VbColor::applyBackColor(txtURL, 0x00C0FFFF);
    Label4 = wrapped(p, "Label4", QStringLiteral("銘柄ページのURLを入力します。基本的に変更する必要はありません。"), 360,
                     1980, 3600, 540);

    p = picInput[2];
    Frame1 = frame(p, "Frame1", QStringLiteral("上場取引所"), 180, 120, 3735, 1575);
    chkToukyo = check(Frame1, "chkToukyo", QStringLiteral("東京/店頭"), 180, 300, 1700);
    chkOsaka = check(Frame1, "chkOsaka", QStringLiteral("大阪"), 180, 600, 1700);
    chkNagoya = check(Frame1, "chkNagoya", QStringLiteral("名古屋"), 180, 900, 1700);
    chkSapporo = check(Frame1, "chkSapporo", QStringLiteral("札幌"), 180, 1200, 1700);
    chkNiigata = check(Frame1, "chkNiigata", QStringLiteral("新潟"), 2040, 300, 1500);
    chkKyoto = check(Frame1, "chkKyoto", QStringLiteral("京都"), 2040, 600, 1500);
    chkHiroshima = check(Frame1, "chkHiroshima", QStringLiteral("広島"), 2040, 900, 1500);
    chkFukuoka = check(Frame1, "chkFukuoka", QStringLiteral("福岡"), 2040, 1200, 1500);
    Label9 = wrapped(p, "Label9",
                     QStringLiteral("上場されている取引所を背チェックします。複数の取引所に上場している場合は、すべてチェックしま"
                                    "す。店頭の場合は東京に、ナスダックの場合は大阪にチェックします。"),
                     180, 1800, 3800, 800);

    p = picInput[3];
    fraShizyou = frame(p, "fraShizyou", QStringLiteral("市場"), 780, 120, 2655, 1575);
    const QString markets[] = {QStringLiteral("1部"), QStringLiteral("2部/マザース"), QStringLiteral("ナスダック"),
                               QStringLiteral("店頭")};
    // The four options are indexed 0 to 3 in the order of markets; Get_QuoteURL reads indexes 2
    // and 3.
    for (int i = 0; i < 4; ++i)
        Option1[i] = option(fraShizyou, "Option1", i, markets[i], 180, 240 + 300 * i, 2300);
    Label10 = wrapped(p, "Label10",
                      QStringLiteral("上場市場を選択します。ナスダックと2部の重複上場している場合は、メインとなる市場を選択します。"),
                      240, 1800, 3700, 800);

    p = picInput[4];
    Frame2 = frame(p, "Frame2", QStringLiteral("日経指標採用"), 180, 120, 3795, 1215);
    chkDow225 = check(Frame2, "chkDow225", QStringLiteral("日経225"), 1140, 240, 1800);
    chkDow300 = check(Frame2, "chkDow300", QStringLiteral("日経300"), 1140, 540, 1800);
    chkDow500 = check(Frame2, "chkDow500", QStringLiteral("日経500"), 1140, 840, 1800);
    Label11 = wrapped(p, "Label11",
                      QStringLiteral("日経指標に採用されている場合にチェックします不明な場合はチェックする必要はありません。"),
                      240, 1800, 3700, 800);

    p = picInput[5];
    Frame3 = frame(p, "Frame3", QStringLiteral("目標株価"), 180, 120, 3735, 915);
    Label5[2] = label(Frame3, "Label5", QStringLiteral("目標高値"), 660, 300);
    Label5[2]->setProperty("Index", 2);
    Label5[1] = label(Frame3, "Label5", QStringLiteral("目標安値"), 660, 600);
    Label5[1]->setProperty("Index", 1);
    Label5[0] = hint;
    for (int i = 0; i < 2; ++i) {
        // txtTarget[0] sits on the row of 目標高値 and txtTarget[1] on the row of 目標安値; each takes up
        // to eight characters.
        txtTarget[i] = edit(Frame3, "txtTarget", 1680, 240 + 300 * i, 1215, 270, 8);
        txtTarget[i]->setProperty("Index", i);
    }
    Label12 = label(p, "Label12", QStringLiteral("目標株価を入力します。"), 240, 1140);
    chkChace = check(p, "chkChace", QStringLiteral("追跡銘柄に設定する"), 1020, 1560, 2800);
    Label13 = label(p, "Label13", QStringLiteral("追跡銘柄に指定する場合にチェックします。"), 240, 1980);

    cmdTest = button(this, "cmdTest", QStringLiteral("戻る"), 2280, 3000, 1215, 375);
    // The back button stays hidden on page 0. cmdNext_Click shows it on leaving that page, and
    // cmdTest_Click hides it again on the way back.
    cmdTest->hide();
    cmdNext = button(this, "cmdNext", QStringLiteral("次へ"), 3600, 3000, 1215, 375);
    cmdNext->setDefault(true);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("キャンセル"), 5220, 3000, 1215, 375);
    // The window is 3495 high with its caption; the buttons stand inside it.
    if (cmdCancel->geometry().bottom() >= height())
        setFixedHeight(cmdCancel->geometry().bottom() + 6);

    connect(cmdNext, &QPushButton::clicked, this, &frmMwizard::cmdNext_Click);
    connect(cmdTest, &QPushButton::clicked, this, &frmMwizard::cmdTest_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The industries are filled before the first page shows; Check_Code needs one of them chosen.
    clsFormOperate().Set_Gyou(comGyou);
    showPage(0);
}

frmMwizard::~frmMwizard()
{
    Forms::unload(this);
}

void frmMwizard::showModal()
{
    frmMwizard wizard(MdiWorkspace::existing());
    wizard.exec();
}

void frmMwizard::showPage(int page)
{
    // m_page is the only page state; cmdNext_Click and cmdTest_Click both act on it.
    m_page = page;
    setWindowTitle(captionOf(page));
    for (int i = 0; i < 6; ++i)
        picInput[i]->setVisible(i == page);
    // raise keeps the shown frame above its stacked siblings.
    picInput[page]->raise();
}

void frmMwizard::cmdNext_Click()
{
    // Pages 0 to 3 move on only when their check passes, page 4 moves on without a check, and page
    // 5 saves.
    switch (m_page) {
    case 0:
        if (Check_Code()) {
            showPage(1);
            cmdTest->show();
            // This first address always carries the .T suffix; Check_Market replaces it once the
            // exchanges and market are known. The cursor goes back to 0 so the start of the long
            // address is in view.
            txtURL->setText(NetSites::address(NetSite::DefaultPortal, QStringLiteral("/quotes?symbols=")
                                                                          + portalCode(txtSCode->text())
                                                                          + QStringLiteral(".T&detailed=3m")));
            txtURL->setCursorPosition(0);
        }
        break;
    case 1:
        if (Check_Name())
            showPage(2);
        break;
    case 2:
        if (Check_Plase())
            showPage(3);
        break;
    case 3:
        if (Check_Market())
            showPage(4);
        break;
    case 4:
        showPage(5);
        cmdNext->setText(QStringLiteral("登録"));
        break;
    case 5:
        // SaveStock reads the dialog's fields. On failure the wizard stays on the last page with
        // every field still filled in. repaint redraws the dialog before any message appears.
        if (clsDatabase().SaveStock(this)) {
            repaint();
            userMsgBox(QStringLiteral("登録完了しました。"), 64, QStringLiteral("ご案内"));
            accept();
        } else {
            repaint();
        }
        break;
    default:
        break;
    }
}

void frmMwizard::cmdTest_Click()
{
    // Page 0 has no earlier page, and any m_page outside 1 to 5 is ignored.
    if (m_page < 1 || m_page > 5)
        return;
    const int from = m_page;
    showPage(from - 1);
    // Going back to page 0 hides the button again; going back from page 5 restores the 次へ caption
    // that page 4 replaced.
    if (from == 1)
        cmdTest->hide();
    if (from == 5)
        cmdNext->setText(QStringLiteral("次へ"));
}

bool frmMwizard::Check_Code()
{
    const QString program = QCoreApplication::applicationName();
    if (IsSpace(txtSCode->text())) {
        userMsgBox(QStringLiteral("銘柄コードが入力されていません。"), 16, program);
        txtSCode->setFocus();
        return false;
    }
    // The wizard registers a new stock: its code is one the exchange gives,
    // stored as its readers read it ("１３０ａ" as 130A), or the code of a
    // stock the register holds in another case or width (130a), which the
    // save then offers to overwrite.
    const QString code = StockMaster::codeToSave(KabuDB(), txtSCode->text());
    // An empty result means the code is refused; the message quotes an excerpt of the trimmed
    // input.
    if (code.isEmpty()) {
        userMsgBox(QStringLiteral("「%1」は").arg(quotedExcerpt(Vb::Trim(txtSCode->text()))) + StockCode::newCodeRefusal(),
                   16, program);
        txtSCode->setFocus();
        return false;
    }
    // The limit grows first because setText would cut a longer stored code down to the old limit
    // of four.
    if (code.size() > txtSCode->maxLength())
        txtSCode->setMaxLength(int(code.size()));
    txtSCode->setText(code);
    // The industry is checked after the code, so a refused code is reported first.
    if (comGyou->currentIndex() == -1) {
        userMsgBox(QStringLiteral("業種が選択されていません。"), 16, program);
        comGyou->setFocus();
        return false;
    }
    return true;
}

bool frmMwizard::Check_Name()
{
    const QString program = QCoreApplication::applicationName();
    if (IsSpace(txtName->text())) {
        userMsgBox(QStringLiteral("会社名が入力されていません。"), 16, program);
        txtName->setFocus();
        return false;
    }
    // The name is put into its stored form before it is judged, and that form is written back into
    // the box.
    const QString name = StockName::stored(txtName->text());
    if (const QString why = StockName::refusal(name); !why.isEmpty()) {
        userMsgBox(QStringLiteral("会社名「%1」は").arg(quotedExcerpt(name)) + why, 16, program);
        txtName->setFocus();
        return false;
    }
    txtName->setText(name);
    // The address comes from page 0, so this check only fails if that address came out blank.
    if (IsSpace(txtURL->text())) {
        userMsgBox(QStringLiteral("URLが入力されていません。"), 16, program);
        txtURL->setFocus();
        return false;
    }
    return true;
}

bool frmMwizard::Check_Plase()
{
    // Any one of the eight exchanges lets the page pass without a question.
    for (const QCheckBox *c : {chkToukyo, chkOsaka, chkNagoya, chkSapporo, chkNiigata, chkKyoto, chkHiroshima, chkFukuoka})
        if (c->isChecked())
            return true;
    const QString question = QStringLiteral("上場取引所が入力されていません。\r\n"
                                            "取引所が選択されていない場合は上場廃止と認識されます。\r\n"
                                            "よろしいですか？");
    // With none checked the user is asked: a reply of 7 keeps the page, and any other reply goes
    // on with no exchange set.
    if (userMsgBox(question, 36, QString()) == 7)
        return false;
    repaint();
    return true;
}

bool frmMwizard::Check_Market()
{
    // Any chosen market rebuilds the address from the exchanges and market, replacing the one set
    // on leaving page 0.
    for (const QRadioButton *o : Option1)
        if (o->isChecked()) {
            txtURL->setText(Get_QuoteURL());
            txtURL->setCursorPosition(0);
            return true;
        }
    userMsgBox(QStringLiteral("市場が選択されていません。"), 16, QCoreApplication::applicationName());
    return false;
}

QString frmMwizard::Get_QuoteURL() const
{
    QString suffix;
    // The first case that holds picks the suffix. 店頭 (Option1[3]) wins over every exchange, then
    // Tokyo, then Osaka, whose suffix depends on ナスダック (Option1[2]), then Nagoya, then Fukuoka.
    // Anything else, such as only Sapporo, Niigata, Kyoto or Hiroshima, falls back to .T. For
    // example, Osaka and Nagoya with ナスダック gives .J.
    if (Option1[3]->isChecked())
        suffix = QStringLiteral(".Q");
    else if (chkToukyo->isChecked())
        suffix = QStringLiteral(".T");
    else if (chkOsaka->isChecked())
        suffix = Option1[2]->isChecked() ? QStringLiteral(".J") : QStringLiteral(".O");
    else if (chkNagoya->isChecked())
        suffix = QStringLiteral(".N");
    else if (chkFukuoka->isChecked())
        suffix = QStringLiteral(".F");
    else
        suffix = QStringLiteral(".T");
    // The same address as on page 0, but with the chosen suffix; portalCode gives the code in its
    // exchange form.
    return NetSites::address(NetSite::DefaultPortal, QStringLiteral("/quotes?symbols=") + portalCode(txtSCode->text())
                                                         + suffix + QStringLiteral("&detailed=3m"));
}
