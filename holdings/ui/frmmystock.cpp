/*
 * Builds and runs the holdings-check window, one at a time. showWindow() creates it and lays out
 * the entry side, quote panel, exit side, summary panels and trade grid in twips. It then wires
 * the handlers and loads the lists, the trade grid and the current valuations. Typing in price,
 * share and cost boxes recomputes totals through the tradetotals functions. The auto buttons fill
 * commissions and taxes, then SetSoneki runs the SonekiSimulation and DrawGRAH plots it. Saving
 * and deleting go through MyStockStore and end by rebuilding the grid with SetList and repricing
 * it with SetNowPrice. DetailRowData and gridText both number trade rows from 1, with 0 for the
 * heading.
 */
#include "frmmystock.h"

#include "baspublic.h"
#include "basfunction.h"
#include "basfunctionui.h"
#include "clock.h"
#include "codepage932.h"
#include "commission.h"
#include "forms.h"
#include "holdingserror.h"
#include "holdingslist.h"
#include "holdingsvalues.h"
#include "msgbox.h"
#include "mystockquote.h"
#include "mystockstore.h"
#include "netfetch.h"
#include "pagelabels.h"
#include "settingsvalues.h"
#include "sonekichart.h"
#include "titlebar.h"
#include "tradetotals.h"
#include "twips.h"
#include "vbcolor.h"
#include "vbcolorui.h"
#include "vbfont.h"
#include "vbruntime.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace {

// The one open window. QPointer reads null once WA_DeleteOnClose has destroyed it, so showWindow()
// then builds a new one.
QPointer<frmMyStock> g_instance;

const QString faceName = QStringLiteral("ＭＳ Ｐゴシック");

// Every control's geometry is given in twips and converted to pixels here.
QRect twips(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

QColor colour(qint32 vb)
{
    return VbColor::toQColor(vb);
}

QString cssColour(qint32 vb)
{
    return colour(vb).name();
}

// A caption beside a box.
QLabel *caption(QWidget *parent, const QString &text, int left, int top, int width, int height = 255,
                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(twips(left, top, width, height));
    l->setAlignment(align);
    return l;
}

// A label with the single border of a value box.
QLabel *valueLabel(QWidget *parent, const char *name, int left, int top, int width, int height = 300,
                   Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setLineWidth(1);
    l->setAlignment(align);
    l->setGeometry(twips(left, top, width, height));
    return l;
}

QLineEdit *textBox(QWidget *parent, const char *name, int left, int top, int width, int maxLength = 0,
                   bool digits = true)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setGeometry(twips(left, top, width, 300));
    if (maxLength > 0)
        t->setMaxLength(maxLength);
    if (digits)
        NumKeyFilter::install(t);
    return t;
}

QPushButton *flatButton(QWidget *parent, const char *name, const QString &text, int left, int top, int width,
                        int height = 330)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(twips(left, top, width, height));
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #808080; }"
                                    "QPushButton:pressed { background: #e0e0a0; }")
                         .arg(cssColour(0xC0FFFF)));
    return b;
}

QComboBox *dropDownList(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    c->setGeometry(twips(left, top, width, 300));
    return c;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text, int left, int top, int width)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(twips(left, top, width, 300));
    return c;
}

QWidget *greyPicture(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *p = new QWidget(parent);
    p->setObjectName(QLatin1String(name));
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, colour(0x808080));
    p->setPalette(pal);
    p->setGeometry(twips(left, top, width, height));
    return p;
}

// A text box read as a whole number, blank as 0; nothing when it is no number.
std::optional<qint32> boxLong(const QLineEdit *box)
{
    try {
        return HoldingsValues::readLong(box->text());
    } catch (const HoldingsError::Fault &) {
        return std::nullopt;
    }
}

Currency yenOf(qint32 v)
{
    return Currency::fromScaled(qint64(v) * Currency::Scale);
}

// Turns a stored value into box text. Null or empty gives a blank box, and so does zero when
// zeroIsEmpty is set. A value that converts to a whole number prints as that number, and anything
// else keeps its own text.
QString fieldText(const QVariant &v, bool zeroIsEmpty)
{
    if (v.isNull())
        return {};
    const QString s = v.toString();
    if (s.isEmpty())
        return {};
    if (zeroIsEmpty && v.toDouble() == 0)
        return {};
    bool isNumber = false;
    const qint64 n = v.toLongLong(&isNumber);
    return isNumber ? QString::number(n) : s;
}

// A null, empty or out-of-range value gives -1, which leaves the list with no selection rather
// than an invalid index.
int listIndex(const QVariant &v, const QComboBox *list)
{
    if (v.isNull() || v.toString().isEmpty())
        return -1;
    const int i = v.toInt();
    return (i >= 0 && i < list->count()) ? i : -1;
}

} // namespace

// Form_Load runs only for a newly made window, so reopening an existing one keeps its lists and
// boxes as they were.
frmMyStock *frmMyStock::showWindow()
{
    if (!g_instance) {
        g_instance = new frmMyStock;
        g_instance->Form_Load();
    }
    g_instance->show();
    g_instance->raise();
    g_instance->activateWindow();
    return g_instance;
}

frmMyStock *frmMyStock::existing()
{
    return g_instance;
}

// The build steps run in this order because later ones use earlier widgets. buildQuotePanel places
// Picture3 inside fraEntry, and connectHandlers needs every control in place.
frmMyStock::frmMyStock(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMyStock"));
    setAttribute(Qt::WA_DeleteOnClose);
    Forms::load(this);
    setWindowTitle(QStringLiteral("持株チェック"));
    TitleBar::design(this, TitleBar::closeOnly);
    setFont(VbFont::font(faceName, 9));
    setFixedSize(Twips::toPixels(11880), Twips::toPixels(7935));
    // From here on, HoldingsError::report passes its procedure name to Vb::SystemError.
    HoldingsError::setReporter([](const QString &procedure) { Vb::SystemError(procedure); });

    buildEntrySide();
    buildQuotePanel();
    buildExitSide();
    buildPanels();
    buildGrid();
    connectHandlers();

    // Centred on the screen when it opens.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

frmMyStock::~frmMyStock()
{
    Forms::unload(this);
}

void frmMyStock::buildEntrySide()
{
    fraEntry = new QGroupBox(QStringLiteral("成立日"), this);
    fraEntry->setObjectName(QStringLiteral("fraEntry"));
    fraEntry->setGeometry(twips(60, 60, 9555, 2475));
    QWidget *f = fraEntry;

    caption(f, QStringLiteral("銘柄コード４桁"), 120, 300, 1260);
    txtSCode = textBox(f, "txtSCode", 1440, 270, 700, 4);
    lblKname = valueLabel(f, "lblKname", 2220, 270, 4260);

    caption(f, QStringLiteral("買・売"), 120, 630, 900);
    cmbSB = dropDownList(f, "cmbSB", 1080, 600, 1060);
    caption(f, QStringLiteral("注文方法"), 2280, 630, 780);
    cmbSashi = dropDownList(f, "cmbSashi", 3060, 600, 1000);
    caption(f, QStringLiteral("指値"), 4200, 630, 420);
    txtCommand = textBox(f, "txtCommand", 4620, 600, 1500);
    caption(f, QStringLiteral("円"), 6180, 630, 300);

    caption(f, QStringLiteral("約定代金"), 120, 960, 900);
    txtKai = textBox(f, "txtKai", 1080, 930, 1060);
    caption(f, QStringLiteral("円"), 2180, 960, 300);
    caption(f, QStringLiteral("株数"), 2640, 960, 420);
    txtMaisuu = textBox(f, "txtMaisuu", 3060, 930, 1000);
    caption(f, QStringLiteral("株"), 4100, 960, 300);

    caption(f, QStringLiteral("約定日"), 120, 1290, 900);
    txtKyy = textBox(f, "txtKyy", 1080, 1260, 600, 4);
    caption(f, QStringLiteral("年"), 1700, 1290, 260);
    txtKmm = textBox(f, "txtKmm", 1980, 1260, 420, 2);
    caption(f, QStringLiteral("月"), 2420, 1290, 260);
    txtKdd = textBox(f, "txtKdd", 2700, 1260, 420, 2);
    caption(f, QStringLiteral("日"), 3140, 1290, 260);
    caption(f, QStringLiteral("取引ナンバー"), 3540, 1290, 1080);
    lblTorihikino = valueLabel(f, "lblTorihikino", 4620, 1260, 1500);

    caption(f, QStringLiteral("売買委託手数料"), 120, 1620, 1260);
    txtKtesu = textBox(f, "txtKtesu", 1440, 1590, 1200);
    caption(f, QStringLiteral("円"), 2680, 1620, 300);
    chkKTesu = checkBox(f, "chkKTesu", QStringLiteral("手数料は手動で入力する"), 3060, 1590, 3060);

    caption(f, QStringLiteral("費用合計"), 120, 1980, 900);
    // Its caption is read back by CalcUriTotal as the entry total, so this label's text takes part
    // in the exit calculation, not only in the display.
    lblTotaltate = valueLabel(f, "lblTotaltate", 1080, 1950, 1560, 300, Qt::AlignRight | Qt::AlignVCenter);
    caption(f, QStringLiteral("円"), 2680, 1980, 300);
    cmdAuto = flatButton(f, "cmdAuto", QStringLiteral("自動計算"), 3060, 1935, 840);
    cmdKadd = flatButton(f, "cmdKadd", QStringLiteral("登　録"), 3930, 1935, 840);
    cmdDelete = flatButton(f, "cmdDelete", QStringLiteral("削　除"), 4800, 1935, 840);
    cmdClear = flatButton(f, "cmdClear", QStringLiteral("クリア"), 5670, 1935, 840);
}

void frmMyStock::buildQuotePanel()
{
    // The quote panel is a child of fraEntry, so its position is relative to that group box.
    Picture3 = greyPicture(fraEntry, "Picture3", 6600, 240, 2835, 1755);
    const auto valueBox = [this](const char *name, int left, int top) {
        QLabel *l = valueLabel(Picture3, name, left, top, 975, 255, Qt::AlignRight | Qt::AlignVCenter);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, colour(0x0));
        pal.setColor(QPalette::WindowText, colour(0x80FF));
        l->setPalette(pal);
        return l;
    };
    const char *captions[] = {"現在値", "始値", "高値", "安値", "前日"};
    for (int row = 0; row < 5; ++row) {
        QLabel *c = caption(Picture3, QString::fromUtf8(captions[row]), 60, 90 + row * 330, 660, 255,
                            Qt::AlignCenter);
        QPalette pal = c->palette();
        pal.setColor(QPalette::WindowText, colour(qint32(0x80000000u | VbColor::HighlightText)));
        c->setPalette(pal);
    }
    lblGen = valueBox("lblGen", 750, 90);
    lblGen->setFont(VbFont::font(faceName, 9, true));
    lblPluMai = valueBox("lblPluMai", 1780, 90);
    {
        QPalette pal = lblPluMai->palette();
        pal.setColor(QPalette::WindowText, colour(0xFF8080));
        lblPluMai->setPalette(pal);
    }
    lblStt = valueBox("lblStt", 750, 420);
    lblDek = valueBox("lblDek", 1780, 420);
    lblHig = valueBox("lblHig", 750, 750);
    lblKai = valueBox("lblKai", 1780, 750);
    lblLow = valueBox("lblLow", 750, 1080);
    lblYari = valueBox("lblYari", 1780, 1080);
    lblYes = valueBox("lblYes", 750, 1410);
    cmdKabuka = flatButton(Picture3, "cmdKabuka", QStringLiteral("株価取得"), 1780, 1380, 975, 315);

    // Hidden holders: lblURL keeps the quote page address that txtSCode_LostFocus sets and
    // cmdKabuka_Click fetches.
    lblURL = new QLabel(QStringLiteral("lblURL"), Picture3);
    lblURL->setObjectName(QStringLiteral("lblURL"));
    lblURL->hide();
    lblEnd = new QLabel(Picture3);
    lblEnd->setObjectName(QStringLiteral("lblEnd"));
    lblEnd->hide();
}

void frmMyStock::buildExitSide()
{
    fraExit = new QGroupBox(QStringLiteral("損益詳細"), this);
    fraExit->setObjectName(QStringLiteral("fraExit"));
    fraExit->setGeometry(twips(60, 2580, 9555, 3255));
    QWidget *f = fraExit;

    // The chart: the outer box keeps twips (15 per pixel), the inner box has
    // 24.9 twips per unit across and 18 down.
    picSoneki = new DrawingBox(f, qint32(0x80000000u | VbColor::WindowBackground), 1.0, 1.0, true);
    picSoneki->setObjectName(QStringLiteral("picSoneki"));
    picSoneki->setGeometry(twips(120, 240, 2715, 2895));
    picSoneki->setToolTip(QStringLiteral("クリックするとスケールが変更されます"));
    // With these scales the inner box spans about 101 units across (2,520 / 24.9) and about 101
    // down (1,830 / 18). Simulation row i is therefore drawn at x = i.
    picSonekiIn = new DrawingBox(picSoneki, 0xE0E0E0, 24.9 / Twips::PerPixel, 18.0 / Twips::PerPixel, true);
    picSonekiIn->setObjectName(QStringLiteral("picSonekiIn"));
    picSonekiIn->setGeometry(twips(60, 60, 2520, 1830));
    picSonekiIn->setCursor(Qt::CrossCursor);

    caption(f, QStringLiteral("損益分岐点"), 2940, 270, 1000);
    lblBunki = valueLabel(f, "lblBunki", 3960, 240, 1100);
    caption(f, QStringLiteral("円"), 5100, 270, 300);
    caption(f, QStringLiteral("売却価格"), 2940, 570, 1000);
    txtUri = textBox(f, "txtUri", 3960, 540, 1100);
    caption(f, QStringLiteral("円"), 5100, 570, 300);
    caption(f, QStringLiteral("目標価格"), 2940, 870, 1000);
    txtTarget = textBox(f, "txtTarget", 3960, 840, 1100);
    caption(f, QStringLiteral("円"), 5100, 870, 300);
    caption(f, QStringLiteral("約定日"), 2940, 1170, 900);
    // The exit date takes the entry date's lengths, so a stored date stays "yyyy/mm/dd".
    txtUyy = textBox(f, "txtUyy", 3960, 1140, 600, 4);
    caption(f, QStringLiteral("年"), 4580, 1170, 260);
    txtUmm = textBox(f, "txtUmm", 4860, 1140, 420, 2);
    caption(f, QStringLiteral("月"), 5300, 1170, 260);
    txtUdd = textBox(f, "txtUdd", 5580, 1140, 420, 2);
    caption(f, QStringLiteral("日"), 6020, 1170, 260);

    cmdAutoUri = flatButton(f, "cmdAutoUri", QStringLiteral("自動計算"), 5460, 225, 1020);
    cmdUadd = flatButton(f, "cmdUadd", QStringLiteral("登　録"), 5460, 525, 1020);
    cmdKakunin = flatButton(f, "cmdKakunin", QStringLiteral("時価損益"), 5460, 825, 1020);

    Picture2 = greyPicture(f, "Picture2", 6600, 240, 2835, 1215);
    const auto result = [this](const char *name, const QString &text, const QString &unit, int top) {
        QLabel *c = caption(Picture2, text, 60, top + 30, 960);
        QPalette pal = c->palette();
        pal.setColor(QPalette::WindowText, colour(qint32(0x80000000u | VbColor::HighlightText)));
        c->setPalette(pal);
        QLineEdit *box = textBox(Picture2, name, 1020, top, 1440, 0, false);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLabel *u = caption(Picture2, unit, 2500, top + 30, 300);
        u->setPalette(pal);
        return box;
    };
    txtSoneki = result("txtSoneki", QStringLiteral("損益"), QStringLiteral("円"), 60);
    txtNenri = result("txtNenri", QStringLiteral("年間利回り"), QStringLiteral("％"), 450);
    txtRiekiritsu = result("txtRiekiritsu", QStringLiteral("利益率"), QStringLiteral("％"), 840);

    fraTax = new QGroupBox(QStringLiteral("キャピタル・ゲイン課税"), f);
    fraTax->setObjectName(QStringLiteral("fraTax"));
    fraTax->setGeometry(twips(2940, 1500, 6495, 1275));
    caption(fraTax, QStringLiteral("売買委託手数料"), 120, 360, 1260);
    txtUtesu = textBox(fraTax, "txtUtesu", 1440, 330, 1100);
    caption(fraTax, QStringLiteral("円"), 2580, 360, 300);
    chkUTesu = checkBox(fraTax, "chkUTesu", QStringLiteral("手数料は手動で入力する"), 2940, 330, 3480);
    caption(fraTax, QStringLiteral("ｷｬﾋﾟﾀﾙｹﾞｲﾝ課税"), 120, 660, 1260);
    txtTaxYuuka = textBox(fraTax, "txtTaxYuuka", 1440, 630, 1100);
    caption(fraTax, QStringLiteral("円"), 2580, 660, 300);
    chkCapital = checkBox(fraTax, "chkCapital", QStringLiteral("ｷｬﾋﾟﾀﾙｹﾞｲﾝ課税を計算する"), 2940, 630, 3480);
    chkCapital->setChecked(true);
    caption(fraTax, QStringLiteral("有価証券取引税"), 120, 960, 1260);
    txtTaxTorihiki = textBox(fraTax, "txtTaxTorihiki", 1440, 930, 1100);
    caption(fraTax, QStringLiteral("円"), 2580, 960, 300);
    chkKabu = checkBox(fraTax, "chkKabu", QStringLiteral("有価証券取引税を計算する"), 2940, 930, 3480);
    // The tax method sits in the block's title line.
    cmbTax = dropDownList(f, "cmbTax", 2940 + 2280, 1440, 1440);
    cmbTax->setFixedHeight(Twips::toPixels(300));
    cmbTax->raise();

    caption(f, QStringLiteral("受渡金額"), 2940, 2910, 1000);
    lblUkewatashi = valueLabel(f, "lblUkewatashi", 3960, 2880, 1560, 300, Qt::AlignRight | Qt::AlignVCenter);
    caption(f, QStringLiteral("円"), 5560, 2910, 300);
}

void frmMyStock::buildPanels()
{
    struct Row
    {
        const char *caption;
        QLabel **value;
        const char *name;
    };
    const auto panel = [this](const char *name, const QString &heading, int top, int height,
                              std::initializer_list<Row> rows) {
        QWidget *p = new QWidget(this);
        p->setObjectName(QLatin1String(name));
        p->setGeometry(twips(9720, top, 2115, height));
        auto *frame = new QFrame(p);
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setGeometry(p->rect());
        QLabel *h = caption(p, heading, 60, 15, 1995, 210, Qt::AlignCenter);
        QFont bold = h->font();
        bold.setBold(true);
        h->setFont(bold);
        // Six caption and value pairs in the room below the heading, a
        // little smaller than the window's text; each row as high as a line
        // of it inside the value's border.
        const int step = (height - 255) / int(rows.size());
        // Example: a panel 1,515 twips high gives (1,515 - 255) / 6 = 210 twips per row. A panel
        // of 2,235 gives 330, which the row height caps at 240.
        const QFont small = VbFont::font(faceName, 8);
        int top2 = 240;
        for (const Row &r : rows) {
            QLabel *c = caption(p, QString::fromUtf8(r.caption), 60, top2, 1170, qMin(step, 240));
            c->setFont(small);
            *r.value = valueLabel(p, r.name, 1245, top2, 810, qMin(step, 240), Qt::AlignRight | Qt::AlignVCenter);
            (*r.value)->setFont(small);
            // A short caption leaves its room to the value, so that large sums show whole.
            const int captionEnd = c->x() + c->fontMetrics().horizontalAdvance(c->text()) + 4;
            // The value box is widened leftwards only when the measured caption ends before it; a
            // longer caption keeps the designed split.
            if (captionEnd < (*r.value)->x()) {
                (*r.value)->setGeometry((*r.value)->geometry().adjusted(captionEnd - (*r.value)->x(), 0, 0, 0));
                c->resize(captionEnd - c->x(), c->height());
            }
            top2 += step;
        }
        return p;
    };
    Picture1 = panel("Picture1", QStringLiteral("現在の持株収支"), 180, 1515,
                     {{"持株数", &lblOwn_N, "lblOwn_N"},
                      {"値上がり", &lblUp_N, "lblUp_N"},
                      {"値下がり", &lblDown_N, "lblDown_N"},
                      {"収益発生銘柄数", &lblRieki_N, "lblRieki_N"},
                      {"収支", &lblSyushi_N, "lblSyushi_N"},
                      {"時価", &lblZika_N, "lblZika_N"}});
    Picture4 = panel("Picture4", QStringLiteral("過去の持株収支"), 1740, 1515,
                     {{"取引数", &lblOwn_H, "lblOwn_H"},
                      {"値上がり", &lblUp_H, "lblUp_H"},
                      {"値下がり", &lblDown_H, "lblDown_H"},
                      {"収益発生銘柄数", &lblRieki_H, "lblRieki_H"},
                      {"収支", &lblSyushi_H, "lblSyushi_H"},
                      {"時価", &lblZika_H, "lblZika_H"}});
    Picture5 = panel("Picture5", QStringLiteral("総合収支"), 3300, 2235,
                     {{"取引数", &lblOwn_T, "lblOwn_T"},
                      {"値上がり", &lblUp_T, "lblUp_T"},
                      {"値下がり", &lblDown_T, "lblDown_T"},
                      {"収益発生銘柄数", &lblRieki_T, "lblRieki_T"},
                      {"総合収支", &lblSyushi_T, "lblSyushi_T"},
                      {"時価", &lblZika_T, "lblZika_T"}});
    lblDataDate = new QLabel(QStringLiteral("日のデータを使用"), this);
    lblDataDate->setObjectName(QStringLiteral("lblDataDate"));
    lblDataDate->setGeometry(twips(9660, 5640, 2115, 195));
    lblDataDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void frmMyStock::buildGrid()
{
    fgrDetail = new QTableWidget(this);
    fgrDetail->setObjectName(QStringLiteral("fgrDetail"));
    fgrDetail->setGeometry(twips(60, 5940, 11775, 1935));
    fgrDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgrDetail->setSelectionMode(QAbstractItemView::SingleSelection);
    fgrDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    fgrDetail->verticalHeader()->hide();
    fgrDetail->verticalHeader()->setDefaultSectionSize(Twips::toPixels(255));
    fgrDetail->horizontalHeader()->setHighlightSections(false);
    // The blanks after each title give the column its width.
    const QString heading = QStringLiteral("銘柄ｺｰﾄﾞ|銘柄名    　     |開始          |終了          |売買|株数   |"
                                           "建値（買・売）　 |手仕舞値 　    |損益  　      　 |取引NO|時価   　　 |"
                                           "時価損益");
    const QStringList titles = heading.split(QLatin1Char('|'));
    fgrDetail->setColumnCount(int(titles.size()));
    const QFontMetrics fm(fgrDetail->horizontalHeader()->font());
    for (int c = 0; c < titles.size(); ++c) {
        auto *item = new QTableWidgetItem(titles[c].trimmed());
        fgrDetail->setHorizontalHeaderItem(c, item);
        // Each column's designed width comes from its padded, untrimmed title, while the header
        // shows the trimmed title.
        fgrDetail->setColumnWidth(c, fm.horizontalAdvance(titles[c]) + 8);
    }
    QVector<int> designed;
    for (int c = 0; c < titles.size(); ++c)
        designed << fgrDetail->columnWidth(c);
    // The designed widths are kept as a property so that widenColumns() always starts from them,
    // not from widths it set on an earlier pass.
    fgrDetail->setProperty("designed", QVariant::fromValue(designed));
    widenColumns();
}

void frmMyStock::onRealChange(QLineEdit *box, std::function<void()> handler)
{
    // The handler runs only when the new text differs from the last text stored on the box, and
    // the stored text is updated before the handler runs.
    box->setProperty("lastText", box->text());
    connect(box, &QLineEdit::textChanged, this, [box, handler](const QString &text) {
        if (box->property("lastText").toString() == text)
            return;
        box->setProperty("lastText", text);
        handler();
    });
}

void frmMyStock::highlight(QLineEdit *box)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colour(0xFFFFC0));
    box->setPalette(pal);
    box->setProperty("highlighted", true);
}

void frmMyStock::connectHandlers()
{
    // A new price or share count clears the entry commission before totalling. When the box held
    // text, the clear also fires txtKtesu's own handler, which totals again and highlights it.
    onRealChange(txtKai, [this] {
        txtKtesu->clear();
        CalcTotal();
    });
    onRealChange(txtMaisuu, [this] {
        txtKtesu->clear();
        CalcTotal();
    });
    onRealChange(txtKtesu, [this] {
        CalcTotal();
        highlight(txtKtesu);
    });
    // Each exit cost box recomputes the exit totals and then marks itself as edited.
    for (QLineEdit *box : {txtUtesu, txtTaxYuuka, txtTaxTorihiki})
        onRealChange(box, [this, box] {
            CalcUriTotal();
            highlight(box);
        });
    connect(cmbSashi, &QComboBox::currentIndexChanged, this, [this] { cmbSashi_Click(); });

    // Code and date boxes are watched for focus loss in eventFilter, which pads years and months
    // and checks the whole date.
    for (QLineEdit *box : {txtSCode, txtKyy, txtKmm, txtKdd, txtUyy, txtUmm, txtUdd})
        box->installEventFilter(this);

    connect(cmdAuto, &QPushButton::clicked, this, &frmMyStock::cmdAuto_Click);
    connect(cmdAutoUri, &QPushButton::clicked, this, &frmMyStock::cmdAutoUri_Click);
    connect(cmdKadd, &QPushButton::clicked, this, &frmMyStock::cmdKadd_Click);
    connect(cmdUadd, &QPushButton::clicked, this, &frmMyStock::cmdUadd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMyStock::cmdDelete_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmMyStock::cmdClear_Click);
    connect(cmdKakunin, &QPushButton::clicked, this, &frmMyStock::cmdKakunin_Click);
    connect(cmdKabuka, &QPushButton::clicked, this, &frmMyStock::cmdKabuka_Click);
    // The table's rows count from 0, while setGridRow takes the window's row numbers, in which 0
    // is the heading.
    connect(fgrDetail, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        setGridRow(row + 1);
        fgrDetail_DblClick();
    });
    picSoneki->onClick = [this] { picSoneki_Click(); };
    // The inner box reports x in its own units, which picSonekiIn_MouseMove maps to a simulation
    // row.
    picSonekiIn->onMouseMove = [this](double x, double y, Qt::MouseButtons buttons) {
        picSonekiIn_MouseMove(int(buttons), 0, x, y);
    };
}

void frmMyStock::Form_Load()
{
    SetCombo();
    SetList();
    SetNowPrice();
}

void frmMyStock::closeEvent(QCloseEvent *event)
{
    // The × of a user gives the quote page up first (the close guard); any
    // other close asked while the page is awaited is taken when it has returned.
    if (m_fetching) {
        m_closePending = true;
        event->ignore();
        return;
    }
    Forms::unload(this);
    event->accept();
}

bool frmMyStock::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Only a move to another control of the program counts as leaving
        // the box; a message box or another window taking over does not.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // Year boxes are padded to 4 digits and month boxes to 2, and a day box also checks the
        // date of its own side.
        if (watched == txtSCode)
            txtSCode_LostFocus();
        else if (watched == txtKyy || watched == txtUyy)
            yearMonthLostFocus(static_cast<QLineEdit *>(watched), 4);
        else if (watched == txtKmm || watched == txtUmm)
            yearMonthLostFocus(static_cast<QLineEdit *>(watched), 2);
        else if (watched == txtKdd)
            dayLostFocus(txtKyy, txtKmm, txtKdd);
        else if (watched == txtUdd)
            dayLostFocus(txtUyy, txtUmm, txtUdd);
    }
    // The event is always passed on, so focus still moves normally after these checks.
    return QWidget::eventFilter(watched, event);
}

void frmMyStock::SetCombo()
{
    cmbSB->addItems({QStringLiteral("買建"), QStringLiteral("売建")});
    cmbSashi->addItems({QStringLiteral("成行"), QStringLiteral("指値"), QStringLiteral("指成")});
    cmbTax->addItems({QStringLiteral("源泉分離"), QStringLiteral("申告分離")});
    // Each list starts with no selection (-1); CheckInput1 and CheckInput2 read that as nothing
    // chosen.
    cmbSB->setCurrentIndex(-1);
    cmbSashi->setCurrentIndex(-1);
    cmbTax->setCurrentIndex(-1);
}

// Index 0 disables and empties the limit price box. Every other choice, including no selection,
// enables it.
void frmMyStock::cmbSashi_Click()
{
    if (cmbSashi->currentIndex() == 0) {
        txtCommand->setEnabled(false);
        txtCommand->clear();
    } else {
        txtCommand->setEnabled(true);
    }
}

// Rounds a non-negative number and pads it with leading zeros; blank, non-numeric or negative text
// is left alone. Example: "7" becomes "07" in a month box and "25" becomes "0025" in a year box.
// Longer text is not shortened.
void frmMyStock::yearMonthLostFocus(QLineEdit *box, int digits)
{
    const QString text = box->text();
    if (text.isEmpty())
        return;
    const auto v = Vb::toNumber(text);
    if (!v || *v < 0)
        return;
    box->setText(QStringLiteral("%1").arg(qint64(std::nearbyint(*v)), digits, 10, QLatin1Char('0')));
}

// Nothing happens until all three boxes hold text. The day is then padded, and a date that dateOf
// does not accept is reported with focus sent back to the year box.
void frmMyStock::dayLostFocus(QLineEdit *year, QLineEdit *month, QLineEdit *day)
{
    if (IsSpace(year->text()) || IsSpace(month->text()) || IsSpace(day->text()))
        return;
    yearMonthLostFocus(day, 2);
    if (!HoldingsValues::dateOf(year->text(), month->text(), day->text()).isValid()) {
        Vb::MsgBox(QStringLiteral("入力した年月日が不正です。"), 48, QString(), this);
        year->setFocus();
    }
}

void frmMyStock::txtSCode_LostFocus()
{
    if (IsSpace(txtSCode->text()))
        return;
    // An unknown code clears the name and the quote address and returns focus to the code box. A
    // known code fills both, and a null URL1 gives an empty address.
    const auto stock = MyStockStore::lookupStock(txtSCode->text());
    if (!stock) {
        Vb::MsgBox(QStringLiteral("入力された銘柄は登録されていません。登録を行ってから実行してください。"), 48,
                   QString(), this);
        lblKname->clear();
        // A code that is not registered has no quote page: the page of the
        // stock looked up before must not be fetched in its place.
        lblURL->clear();
        txtSCode->setFocus();
        return;
    }
    lblKname->setText(stock->name);
    lblURL->setText(stock->url1.isNull() ? QString() : stock->url1.toString());
}

// Returns the control to focus after showing a message, or nullptr when the entry side is usable.
// The checks run in order, so only the first problem is reported.
QWidget *frmMyStock::CheckInput1()
{
    const auto fail = [this](const char *message, QWidget *w) {
        Vb::MsgBox(QString::fromUtf8(message), 48, QString(), this);
        return w;
    };
    if (cmbSB->currentIndex() == -1)
        return fail("買建・売建を選択してください。", cmbSB);
    if (IsSpace(txtKai->text()))
        return fail("約定代金を入力してください。", txtKai);
    if (IsSpace(txtMaisuu->text()))
        return fail("株数を入力してください。", txtMaisuu);
    if (IsSpace(txtKdd->text()) || IsSpace(txtKmm->text()) || IsSpace(txtKyy->text()))
        return fail("約定日を入力してください。", txtKyy);
    if (!HoldingsValues::dateOf(txtKyy->text(), txtKmm->text(), txtKdd->text()).isValid())
        return fail("約定日が不正です。", txtKyy);
    return nullptr;
}

// The same checks as CheckInput1 for the exit side: exit price, tax method and a complete, valid
// exit date.
QWidget *frmMyStock::CheckInput2()
{
    const auto fail = [this](const char *message, QWidget *w) {
        Vb::MsgBox(QString::fromUtf8(message), 48, QString(), this);
        return w;
    };
    if (IsSpace(txtUri->text()))
        return fail("売却価格を入力してください。", txtUri);
    if (cmbTax->currentIndex() == -1)
        return fail("キャピタル・ゲイン課税を選択してください。", cmbTax);
    if (IsSpace(txtUdd->text()) || IsSpace(txtUmm->text()) || IsSpace(txtUyy->text()))
        return fail("約定日を入力してください。", txtUyy);
    if (!HoldingsValues::dateOf(txtUyy->text(), txtUmm->text(), txtUdd->text()).isValid())
        return fail("約定日が不正です。", txtUyy);
    return nullptr;
}

void frmMyStock::CalcTotal()
{
    // The scope operator picks the free function from tradetotals, not this member of the same
    // name. Only the results it reached are written, so partial results stay on screen.
    const EntryTotals t = ::CalcTotal(EntrySide{txtKai->text(), txtMaisuu->text(), txtKtesu->text()});
    if (t.totaltate)
        lblTotaltate->setText(*t.totaltate);
    if (t.bunki)
        lblBunki->setText(*t.bunki);
    if (t.failed)
        HoldingsError::report(QStringLiteral("CalcTotal"));
}

// The entry total is taken from lblTotaltate's caption. CalcTotal must therefore have run for the
// current entry values for the rate and yield to match them.
void frmMyStock::CalcUriTotal()
{
    ExitSide in;
    in.position = cmbSB->currentIndex();
    in.kai = txtKai->text();
    in.maisuu = txtMaisuu->text();
    in.ktesu = txtKtesu->text();
    in.uri = txtUri->text();
    in.utesu = txtUtesu->text();
    in.taxYuuka = txtTaxYuuka->text();
    in.taxTorihiki = txtTaxTorihiki->text();
    in.totaltate = lblTotaltate->text();
    in.soneki = txtSoneki->text();
    in.kyy = txtKyy->text();
    in.kmm = txtKmm->text();
    in.kdd = txtKdd->text();
    in.uyy = txtUyy->text();
    in.umm = txtUmm->text();
    in.udd = txtUdd->text();
    const ExitTotals t = ::CalcUriTotal(in);
    if (t.ukewatashi)
        lblUkewatashi->setText(*t.ukewatashi);
    if (t.soneki)
        txtSoneki->setText(*t.soneki);
    if (t.riekiritsu)
        txtRiekiritsu->setText(*t.riekiritsu);
    if (t.nenri)
        txtNenri->setText(*t.nenri);
    if (t.failed)
        HoldingsError::report(QStringLiteral("CalcUriTotal"));
}

// Checks the entry side, takes a hand-typed commission or computes one from price and shares, and
// requires a non-zero commission. It then simulates and draws at scale 1.
void frmMyStock::cmdAuto_Click()
{
    if (QWidget *w = CheckInput1()) {
        w->setFocus();
        return;
    }
    if (chkKTesu->isChecked()) {
        if (IsSpace(txtKtesu->text())) {
            Vb::MsgBox(QStringLiteral("買手数料を入力してください。"), 48, QString(), this);
            txtKtesu->setFocus();
            return;
        }
    } else {
        // A failing statement is passed over: the box keeps what it held.
        try {
            const double price = HoldingsValues::readDouble(txtKai->text());
            const qint32 shares = HoldingsValues::readLong(txtMaisuu->text());
            txtKtesu->setText(QString::number(GetTesuryou(Currency::fromDouble(price), shares).truncated()));
        } catch (const HoldingsError::Fault &) {
        }
    }
    // A commission that is blank, not a number or zero stops here, whether it was typed or
    // computed.
    const auto fee = Vb::toNumber(txtKtesu->text());
    if (!fee || *fee == 0) {
        Vb::MsgBox(QStringLiteral("買手数料が入力されていません。"), 48, QString(), this);
        txtKtesu->setFocus();
        return;
    }
    // SetSoneki runs only when price and shares read as whole numbers. SetBunkiIndex runs either
    // way and searches whatever rows the simulation holds.
    const auto entry = boxLong(txtKai), shares = boxLong(txtMaisuu);
    if (entry && shares)
        SetSoneki(*entry, *shares, qint16(qMax(0, cmbTax->currentIndex())), qMax(0, cmbSB->currentIndex()), 1);
    SetBunkiIndex();
}

// Fills the costs in order: entry commission, exit commission, capital gains tax (which needs both
// commissions), then transaction tax. It then recomputes the exit totals and redraws the chart at
// scale 1. A Fault in any read stops the remaining steps and is reported once under cmdAutoUri.
void frmMyStock::cmdAutoUri_Click()
{
    if (QWidget *w = CheckInput1()) {
        w->setFocus();
        return;
    }
    if (QWidget *w = CheckInput2()) {
        w->setFocus();
        return;
    }
    try {
        using namespace HoldingsValues;
        if (chkKTesu->isChecked()) {
            if (IsSpace(txtKtesu->text())) {
                Vb::MsgBox(QStringLiteral("買手数料を入力してください。"), 48, QString(), this);
                txtKtesu->setFocus();
                return;
            }
        } else {
            // Here the entry price is read as whole yen, while cmdAuto_Click reads it as a
            // decimal.
            txtKtesu->setText(QString::number(
                GetTesuryou(yenOf(readLong(txtKai->text())), readLong(txtMaisuu->text())).truncated()));
        }
        if (chkUTesu->isChecked()) {
            if (IsSpace(txtUtesu->text())) {
                Vb::MsgBox(QStringLiteral("売手数料を入力してください。"), 48, QString(), this);
                txtUtesu->setFocus();
                return;
            }
        } else {
            txtUtesu->setText(QString::number(
                GetTesuryou(yenOf(readLong(txtUri->text())), readLong(txtMaisuu->text())).truncated()));
        }
        // With capital gains tax unchecked, the box is set to "0" so that the exit totals still
        // read a number.
        if (chkCapital->isChecked()) {
            const Currency tax = GetStockTax(
                yenOf(readLong(txtUri->text())), readLong(txtMaisuu->text()), qint16(cmbTax->currentIndex()),
                cmbSB->currentIndex(), Currency::fromDouble(readDouble(txtKai->text())), readLong(txtKtesu->text()),
                readLong(txtUtesu->text()));
            txtTaxYuuka->setText(QString::number(tax.truncated()));
        } else {
            txtTaxYuuka->setText(QStringLiteral("0"));
        }
        if (chkKabu->isChecked())
            txtTaxTorihiki->setText(
                QString::number(transactionTax(readDouble(txtUri->text()), readLong(txtMaisuu->text()))));
        else
            txtTaxTorihiki->setText(QStringLiteral("0"));
        CalcUriTotal();
        SetSoneki(readLong(txtKai->text()), readLong(txtMaisuu->text()), qint16(qMax(0, cmbTax->currentIndex())),
                  qMax(0, cmbSB->currentIndex()), 1);
        SetBunkiIndex();
    } catch (const HoldingsError::Fault &) {
        HoldingsError::report(QStringLiteral("cmdAutoUri"));
    }
}

// Commissions typed by hand are used only when their check box is set; a blank one asks for input,
// and one that is not a number is reported. A failed fill leaves the chart as it was. Scale 1 also
// refreshes the break-even label, since DrawGRAH saves the break-even only at that scale.
void frmMyStock::SetSoneki(qint32 entryPrice, qint32 shares, qint16 taxMethod, qint32 position, qint32 scale)
{
    SonekiSimulation::Inputs in;
    in.entryPrice = entryPrice;
    in.shares = shares;
    in.taxMethod = taxMethod;
    in.position = position;
    in.scale = scale;
    in.transactionTax = chkKabu->isChecked();
    if (chkKTesu->isChecked()) {
        if (IsSpace(txtKtesu->text())) {
            Vb::MsgBox(QStringLiteral("買手数料を入力してください。"), 48, QString(), this);
            txtKtesu->setFocus();
            return;
        }
        in.entryCommission = boxLong(txtKtesu);
        if (!in.entryCommission) {
            HoldingsError::report(QStringLiteral("SetSoneki"));
            return;
        }
    }
    if (chkUTesu->isChecked()) {
        if (IsSpace(txtUtesu->text())) {
            Vb::MsgBox(QStringLiteral("売手数料を入力してください。"), 48, QString(), this);
            txtUtesu->setFocus();
            return;
        }
        in.exitCommission = boxLong(txtUtesu);
        if (!in.exitCommission) {
            HoldingsError::report(QStringLiteral("SetSoneki"));
            return;
        }
    }
    if (!m_sim.fill(in)) {
        HoldingsError::report(QStringLiteral("SetSoneki"));
        return;
    }
    if (scale == 1)
        SetBunkiIndex();
    DrawGRAH(scale, SonekiSimulation::baseStep(entryPrice));
}

// Searches the current rows again; the label shows the break-even row's exit price in whole yen,
// or nothing.
void frmMyStock::SetBunkiIndex()
{
    m_sim.findBreakEven();
    // Without a profitable exit among the simulated ones there is no
    // break-even to show.
    lblBunki->setText(m_sim.breakEvenFound()
                          ? QString::number(m_sim.row(m_sim.BunkiIndex()).exitPrice.truncated())
                          : QString());
}

// Maps exit prices to heights in the inner box: row 0's price sits at the bottom (H) and row 100's
// at the top (0). Row 50 lies midway between them, so middle equals H/2, the same height that
// level() gives the entry price. Example: with H = 100, row 25 is drawn at height 75.
void frmMyStock::DrawGRAH(qint32 scale, qint32 baseStep)
{
    DrawingBox *box = picSonekiIn;
    const double H = box->scaleHeight();
    const double lo = m_sim.row(0).exitPrice.toDouble();
    const double r = m_sim.row(100).exitPrice.toDouble() - lo;
    // A zero price range would divide by zero in level(), so the fault is reported and nothing is
    // drawn.
    if (r == 0) {
        HoldingsError::report(QStringLiteral("DrawGRAH"));
        return;
    }
    const auto level = [&](double p) { return H - H * (p - lo) / r; };
    const double middle = H * (m_sim.row(50).exitPrice.toDouble() - lo) / r;

    box->Cls();
    // Only a scale-1 drawing updates the saved break-even. Other scales keep drawing the band to
    // that price even when their own break-even row differs.
    if (scale == 1)
        m_sim.setSavedBreakEven(m_sim.breakEvenFound()
                                    ? std::optional<qint64>(m_sim.row(m_sim.BunkiIndex()).exitPrice.truncated())
                                    : std::nullopt);
    const std::optional<qint64> breakEven = m_sim.savedBreakEven();
    if (breakEven)
        box->fillBox(0, middle, 100, level(double(*breakEven)), 0x0000FFFF);

    // Rows 0 to 50 are drawn in one colour, the rows above them up to the break-even row in a
    // second, and the break-even row onward in a third. The break-even row is drawn by both later
    // loops, so the third colour shows.
    for (int i = 0; i <= 50; ++i)
        box->line(i, middle, i, level(m_sim.row(i).exitPrice.toDouble()), 0x000000FF);
    // With no break-even, bunki is 101, so the second loop covers every row up to 100 and the
    // third draws nothing.
    const int bunki = m_sim.breakEvenFound() ? m_sim.BunkiIndex() : 101;
    for (int i = 51; i <= qMin(bunki, 100); ++i)
        box->line(i, middle, i, level(m_sim.row(i).exitPrice.toDouble()), 0x0000C000);
    for (int i = bunki; i <= 100; ++i)
        box->line(i, middle, i, level(m_sim.row(i).exitPrice.toDouble()), 0x00FF0000);

    // The axis note gives the yen per bar. Example: scale 3 at an entry price of 2,500 shows 30.
    box->print(70, 85, QStringLiteral("横軸") + QString::number(qint64(scale) * baseStep) + QStringLiteral("円"));
    box->print(0, 5, QStringLiteral("損益分岐点"));
    box->print(0, 20, breakEven ? QString::number(*breakEven) + QStringLiteral("円") : QString());
    box->update();
}

// The click counter advances before the boxes are read, so even a click that draws nothing moves
// the next click to a later scale.
void frmMyStock::picSoneki_Click()
{
    const qint32 scale = m_sim.nextScale();
    // Pasted text that is no number leaves the table and the chart as they are.
    const auto entry = boxLong(txtKai), shares = boxLong(txtMaisuu);
    if (!entry || !shares)
        return;
    SetSoneki(*entry, *shares, qint16(qMax(0, cmbTax->currentIndex())), qMax(0, cmbSB->currentIndex()), scale);
}

// x picks the simulation row, rounded and clamped to 0 to 100, so a pointer at the edge still
// shows row 0 or row 100. The outer box is cleared and the row's price, profit and rate are
// printed below the inner box.
void frmMyStock::picSonekiIn_MouseMove(int, int, double x, double)
{
    const int index = int(qBound(0.0, std::nearbyint(x), 100.0));
    const SonekiRow &row = m_sim.row(index);
    picSoneki->Cls();
    picSoneki->print(10.0 / Twips::PerPixel, 2000.0 / Twips::PerPixel,
                     QStringLiteral("売値") + QString::number(row.exitPrice.truncated()) + QStringLiteral("円"));
    picSoneki->print(10.0 / Twips::PerPixel, 2300.0 / Twips::PerPixel,
                     QStringLiteral("損益") + QString::number(row.profit) + QStringLiteral("円"));
    picSoneki->print(10.0 / Twips::PerPixel, 2600.0 / Twips::PerPixel,
                     QStringLiteral("利益率") + HoldingsValues::numberText(row.profitRate) + QStringLiteral("%"));
}

// The heading counts as row 0, so an empty grid gives 1 and trade rows run from 1 to gridRows() -
// 1.
qint32 frmMyStock::gridRows() const
{
    return fgrDetail->rowCount() + 1;
}

// Row 0 reads the header; any other row reads the table row one lower. A missing cell gives empty
// text.
QString frmMyStock::gridText(int row, int col) const
{
    if (row == 0) {
        const QTableWidgetItem *h = fgrDetail->horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem *item = fgrDetail->item(row - 1, col);
    return item ? item->text() : QString();
}

// With no current row this gives 0, which SetDetail and fgrDetail_DblClick treat as the heading
// and ignore.
qint32 frmMyStock::gridRow() const
{
    return fgrDetail->currentRow() + 1;
}

void frmMyStock::setGridRow(int row)
{
    // Keeps the current column, or uses column 0 when there is none.
    fgrDetail->setCurrentCell(row - 1, qMax(0, fgrDetail->currentColumn()));
}

void frmMyStock::cmdKadd_Click()
{
    SaveMystock();
}

void frmMyStock::cmdUadd_Click()
{
    SaveMystock();
}

void frmMyStock::cmdDelete_Click()
{
    DeleteMystock();
}

// Only the code is checked here; other blank boxes are stored under MyStockStore's blank rules.
// The callback puts a newly chosen number into lblTorihikino, so saving the same trade again
// updates that row instead of inserting another.
void frmMyStock::SaveMystock()
{
    if (IsSpace(txtSCode->text())) {
        Vb::MsgBox(QStringLiteral("銘柄コードが入力されていません。"), 48, QString(), this);
        txtSCode->setFocus();
        return;
    }
    MyStockTexts f;
    f.scode = txtSCode->text();
    f.kymd = txtKyy->text() + QLatin1Char('/') + txtKmm->text() + QLatin1Char('/') + txtKdd->text();
    f.uymd = txtUyy->text() + QLatin1Char('/') + txtUmm->text() + QLatin1Char('/') + txtUdd->text();
    f.urikai = cmbSB->currentIndex();
    f.kaine = txtKai->text();
    f.urine = txtUri->text();
    f.order = cmbSashi->currentIndex();
    f.sashi = txtCommand->text();
    f.many = txtMaisuu->text();
    f.khiyou = lblTotaltate->text();
    f.uhiyou = lblUkewatashi->text();
    f.ktesuuryou = txtKtesu->text();
    f.utesuuryou = txtUtesu->text();
    f.taxselect = cmbTax->currentIndex();
    f.taxyuuka = txtTaxYuuka->text();
    f.taxmarket = txtTaxTorihiki->text();
    f.target = txtTarget->text();
    f.soneki = txtSoneki->text();
    f.nenri = txtNenri->text();
    f.riekiritsu = txtRiekiritsu->text();
    const auto saved = MyStockStore::save(f, lblTorihikino->text(),
                                          [this](qint32 number) { lblTorihikino->setText(QString::number(number)); });
    if (saved == MyStockStore::Saved::Failed) {
        Vb::SystemError(QStringLiteral("SaveMystock"), this);
        return;
    }
    // The grid and the valuations are rebuilt so the new or changed trade shows at once.
    SetList();
    SetNowPrice();
}

// Needs a trade number (from a loaded or saved trade), a code and a yes to the confirmation. A
// number that does not convert skips the removal, but the list is rebuilt either way.
void frmMyStock::DeleteMystock()
{
    if (IsSpace(lblTorihikino->text())) {
        Vb::MsgBox(QStringLiteral("登録されていない銘柄です。"), 48, QString(), this);
        txtSCode->setFocus();
        return;
    }
    if (IsSpace(txtSCode->text())) {
        Vb::MsgBox(QStringLiteral("銘柄コードが入力されていません。"), 48, QString(), this);
        return;
    }
    if (Vb::MsgBox(QStringLiteral("削除します。よろしいですか？"), 4 + 48, QStringLiteral("確認"), this) != Vb::vbYes)
        return;
    if (const auto number = Vb::CLng(lblTorihikino->text()))
        MyStockStore::remove(txtSCode->text(), *number);
    SetList();
    SetNowPrice();
}

// Loads the trade of the current grid row by the code in column 0 and the number in column 9, then
// fills every box. Dates are cut at the fixed positions of "yyyy/mm/dd".
void frmMyStock::SetDetail()
{
    const int row = gridRow();
    if (row <= 0 || row >= gridRows())
        return;
    const auto number = Vb::CLng(gridText(row, 9));
    bool failed = false;
    // A grid number that does not convert skips the load and is reported like a failed read.
    const auto trade = number ? MyStockStore::load(gridText(row, 0), *number, &failed) : std::nullopt;
    if (failed || !number) {
        Vb::SystemError(QStringLiteral("SetDetail"), this);
        return;
    }
    if (!trade) {
        Vb::MsgBox(QStringLiteral("表示するデータが見つかりません。"), 48, QString(), this);
        return;
    }
    const QVariantMap &t = *trade;
    txtSCode->setText(t.value(QStringLiteral("SCODE")).toString());
    cmbSB->setCurrentIndex(listIndex(t.value(QStringLiteral("URIKAI")), cmbSB));
    txtKai->setText(fieldText(t.value(QStringLiteral("KAINE")), false));
    cmbSashi->setCurrentIndex(listIndex(t.value(QStringLiteral("ORDER")), cmbSashi));
    txtCommand->setText(fieldText(t.value(QStringLiteral("SASHI")), false));
    txtMaisuu->setText(fieldText(t.value(QStringLiteral("MANY")), false));
    const QString kymd = t.value(QStringLiteral("KYMD")).toString();
    txtKyy->setText(kymd.mid(0, 4));
    txtKmm->setText(kymd.mid(5, 2));
    txtKdd->setText(kymd.mid(8, 2));
    txtKtesu->setText(fieldText(t.value(QStringLiteral("KTESUURYOU")), false));
    lblTorihikino->setText(fieldText(t.value(QStringLiteral("ORDERCOUNT")), false));
    // Exit-side values and the target show a blank box for a stored 0, while the entry-side values
    // keep their 0.
    txtUri->setText(fieldText(t.value(QStringLiteral("URINE")), true));
    txtTarget->setText(fieldText(t.value(QStringLiteral("TARGET")), true));
    const QVariant uymd = t.value(QStringLiteral("UYMD"));
    // An exit date saved from three blank boxes is "//", which clears the exit boxes the same way
    // a null date does.
    if (!uymd.isNull() && uymd.toString() != QLatin1String("//")) {
        const QString u = uymd.toString();
        txtUyy->setText(u.mid(0, 4));
        txtUmm->setText(u.mid(5, 2));
        txtUdd->setText(u.mid(8, 2));
    } else {
        txtUyy->clear();
        txtUmm->clear();
        txtUdd->clear();
    }
    cmbTax->setCurrentIndex(listIndex(t.value(QStringLiteral("TAXSELECT")), cmbTax));
    txtUtesu->setText(fieldText(t.value(QStringLiteral("UTESUURYOU")), true));
    txtTaxYuuka->setText(fieldText(t.value(QStringLiteral("TAXYUUKA")), true));
    txtTaxTorihiki->setText(fieldText(t.value(QStringLiteral("TAXMARKET")), true));
    // Looks the code up again so that the stock's name and its quote page address match the loaded
    // trade.
    txtSCode_LostFocus();
}

// Loads the double-clicked trade and simulates it at scale 1 when both its price and shares
// convert.
void frmMyStock::fgrDetail_DblClick()
{
    const int row = gridRow();
    if (row <= 0 || row >= gridRows())
        return;
    SetDetail();
    const auto entry = Vb::CLng(txtKai->text());
    const auto shares = Vb::CLng(txtMaisuu->text());
    if (entry && shares)
        SetSoneki(*entry, *shares, qint16(qMax(0, cmbTax->currentIndex())), qMax(0, cmbSB->currentIndex()), 1);
    SetBunkiIndex();
}

// Rebuilds the grid and DetailRowData together. Slot 0 of DetailRowData stands for the heading, so
// index n matches grid row n. On a failed read the grid stays empty and DetailRowData cleared, so
// SetNowPrice then finds no rows.
void frmMyStock::SetList()
{
    DetailRowData.clear();
    bool ok = false;
    const QList<MyStockListRow> rows = MyStockStore::list(&ok);
    fgrDetail->setRowCount(0);
    if (!ok) {
        Vb::SystemError(QStringLiteral("SetList"), this);
        return;
    }
    DetailRowData.resize(1);
    // A null amount shows as "0", so SetNowPrice can read every numeric column back as a number.
    const auto number = [](const QVariant &v) { return v.isNull() ? QStringLiteral("0") : QString::number(v.toLongLong()); };
    const auto value = [](const QVariant &v) { return v.isNull() ? 0 : qint32(v.toLongLong()); };
    int n = 0;
    for (const MyStockListRow &r : rows) {
        ++n;
        fgrDetail->setRowCount(n);
        DetailRowData.resize(size_t(n) + 1);
        // A null side reads as 0 here, while its cell still shows as unknown.
        const qint32 side = value(r.urikai);
        const QStringList cells = {r.scode,
                                   r.name,
                                   r.kymd.isNull() ? QString() : r.kymd.toString(),
                                   r.uymd.toString(),
                                   r.urikai.isNull() ? QStringLiteral("不明")
                                   : side == 0      ? QStringLiteral("買")
                                   : side == 1      ? QStringLiteral("売")
                                                    : QStringLiteral("不明"),
                                   number(r.many),
                                   number(r.kaine),
                                   number(r.urine),
                                   number(r.soneki),
                                   QString::number(r.orderCount)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Columns from 5 on hold numbers and are right-aligned.
            if (c >= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            fgrDetail->setItem(n - 1, c, item);
        }
        // Keeps the tax method, both commissions and the side of the trade for SetNowPrice, under
        // the same row number as the grid.
        DetailRowData[size_t(n)] = {value(r.taxselect), value(r.ktesuuryou), value(r.utesuuryou), side};
    }
    widenColumns();
}

// nullptr shows every panel with the values of a default HoldingsPanels.
void frmMyStock::setPanels(const HoldingsPanels *panels)
{
    const HoldingsPanels none;
    const HoldingsPanels &p = panels ? *panels : none;
    const auto fill = [](const PanelSums &s, QLabel *own, QLabel *up, QLabel *down, QLabel *rieki, QLabel *syushi,
                         QLabel *zika) {
        own->setText(QString::number(s.count));
        up->setText(QString::number(s.up));
        down->setText(QString::number(s.down));
        rieki->setText(QString::number(s.gainers));
        syushi->setText(HoldingsValues::thousands(s.result));
        zika->setText(HoldingsValues::thousands(s.value));
    };
    fill(p.current, lblOwn_N, lblUp_N, lblDown_N, lblRieki_N, lblSyushi_N, lblZika_N);
    fill(p.past, lblOwn_H, lblUp_H, lblDown_H, lblRieki_H, lblSyushi_H, lblZika_H);
    fill(p.total, lblOwn_T, lblUp_T, lblDown_T, lblRieki_T, lblSyushi_T, lblZika_T);
}

void frmMyStock::SetNowPrice()
{
    // The latest close, in the table that holds it: last year's on the first
    // days of January, until the new year's first close is imported.
    int year = 0;
    const QDate latest = Get_MaxPriceDate(&year);
    // No price row at all (or no table to read): nothing is priced.
    if (latest == noPriceDate() || latest == zeroDate()) {
        setPanels(nullptr);
        return;
    }
    // Shows the date of the close that the valuation uses.
    lblDataDate->setText(latest.toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("現在"));
    HoldingsPanels panels;
    // Each trade row is priced at its code's close on that date. A failed read ends the loop and
    // leaves the panels as they were, though rows already done keep their new cells.
    const int rows = gridRows();
    try {
        for (int r = 1; r < rows; ++r) {
            bool failed = false;
            const auto price = MyStockStore::closingPrice(year, latest, gridText(r, 0), &failed);
            if (failed)
                throw HoldingsError::Fault{};
            // A stock without a price on that day leaves columns 10 and 11
            // empty; its closed trades still count with their realised profit.
            if (price) {
                fgrDetail->setItem(r - 1, 10, new QTableWidgetItem(QString::number(*price)));
                fgrDetail->item(r - 1, 10)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            HoldingTrade t;
            t.shares = HoldingsValues::readLong(gridText(r, 5));
            t.entry = HoldingsValues::readLong(gridText(r, 6));
            t.exit = HoldingsValues::readLong(gridText(r, 7));
            t.realised = HoldingsValues::readLong(gridText(r, 8));
            t.exitDate = gridText(r, 3);
            t.rowData = DetailRowData.at(size_t(r));
            // valueTrade is given the panels and returns the profit for column 11. A trade without
            // one keeps that cell as it was.
            const std::optional<qint64> profit = valueTrade(t, price, panels);
            if (!profit)
                continue;
            auto *cell = new QTableWidgetItem(profitText(*profit));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A loss is shown in blue and any other result in red.
            cell->setForeground(*profit < 0 ? QColor(0, 0, 255) : QColor(255, 0, 0));
            fgrDetail->setItem(r - 1, 11, cell);
        }
    } catch (...) {
        Vb::SystemError(QStringLiteral("SetNowPrice"), this);
        return;
    }
    setPanels(&panels);
    widenColumns();
}

void frmMyStock::widenColumns()
{
    // A column keeps the width its heading gives it and grows where a value
    // would be cut off; when the columns then run past the grid, the room
    // comes from the columns wider than their heading and values need, so
    // the last column stays within the grid.
    const int count = fgrDetail->columnCount();
    QVector<int> width(count), need(count);
    const QFontMetrics header(fgrDetail->horizontalHeader()->font());
    int total = 0;
    for (int c = 0; c < count; ++c) {
        const QTableWidgetItem *title = fgrDetail->horizontalHeaderItem(c);
        need[c] = title ? header.horizontalAdvance(title->text()) + 12 : 0;
        for (int r = 0; r < fgrDetail->rowCount(); ++r)
            if (const QTableWidgetItem *item = fgrDetail->item(r, c))
                need[c] = qMax(need[c], fgrDetail->fontMetrics().horizontalAdvance(item->text()) + 12);
        width[c] = qMax(fgrDetail->property("designed").value<QVector<int>>().value(c, fgrDetail->columnWidth(c)),
                        need[c]);
        total += width[c];
    }
    // The grid's inside, less the scroll bar that more rows than fit bring.
    int room = fgrDetail->contentsRect().width();
    const int rowsHeight = fgrDetail->horizontalHeader()->sizeHint().height()
                           + fgrDetail->rowCount() * fgrDetail->verticalHeader()->defaultSectionSize();
    if (rowsHeight > fgrDetail->contentsRect().height())
        room -= fgrDetail->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fgrDetail);
    int excess = total - room;
    // When the slack cannot cover the excess, every column shrinks to its need and the columns
    // stay wider than the grid.
    while (excess > 0) {
        int slack = 0;
        for (int c = 0; c < count; ++c)
            slack += width[c] - need[c];
        if (slack <= 0)
            break;
        const int cut = excess;
        for (int c = 0; c < count && excess > 0; ++c) {
            // Each column gives up slack in proportion to its own, rounded up and capped by its
            // slack and by what is still owed. Example: excess 30 with slacks 40 and 20 (total
            // 60): the first gives min(40, 30, 20) = 20 and the second min(20, 10, 10) = 10.
            const int share = std::min({width[c] - need[c], excess, (cut * (width[c] - need[c]) + slack - 1) / slack});
            width[c] -= share;
            excess -= share;
        }
    }
    for (int c = 0; c < count; ++c)
        fgrDetail->setColumnWidth(c, width[c]);
}

// Values the trade as if sold now. It takes the fetched current price and today's date as the
// exit, then runs cmdAutoUri_Click with all its checks and cost calculations.
void frmMyStock::cmdKakunin_Click()
{
    // A blank or "0" current price means no quote has been fetched yet.
    if (IsSpace(lblGen->text()) || lblGen->text() == QLatin1String("0")) {
        Vb::MsgBox(QStringLiteral("株価が取得されていません。【株価取得】ボタンをクリックしてください。"), 48,
                   QStringLiteral("エラー"), this);
        return;
    }
    txtUri->setText(lblGen->text());
    const QDate today = Clock::today();
    txtUyy->setText(today.toString(QStringLiteral("yyyy")));
    txtUmm->setText(today.toString(QStringLiteral("MM")));
    txtUdd->setText(today.toString(QStringLiteral("dd")));
    cmdAutoUri_Click();
}

QString frmMyStock::Get_HtmlValue(const QString &text, const QString &label, int labelLength, const QString &image,
                                  int imageLength) const
{
    return MyStockQuote::Get_HtmlValue(text, label, labelLength, image, imageLength);
}

// m_fetching blocks a second fetch and makes closeEvent hold back a close. It is cleared before
// m_closePending is checked, so the held-back close() is then accepted.
void frmMyStock::cmdKabuka_Click()
{
    if (m_fetching)
        return;
    QString page;
    {
        // The window's own control: a close gives its page up, and the other
        // windows stay free to close while it is awaited.
        NetFetch IntStock(this);
        // A Timeout of 0 or less falls back to 60.
        IntStock.setRequestTimeout(Timeout > 0 ? Timeout : 60);
        m_fetching = true;
        const NetFetch::Result got = IntStock.get(lblURL->text());
        m_fetching = false;
        if (m_closePending) {
            close();
            return;
        }
        if (!got.ok())
            return;
        // The page body is decoded from code page 932 before the labels are searched in it.
        page = CodePage932::decode(got.body);
    }
    const auto value = [&](Label which) {
        const PageLabel &l = PageLabels::get(which);
        return Get_HtmlValue(page, l.label, l.labelLength, l.image, l.imageLength);
    };
    // Any failure ends the fetch; what was filled before stays.
    lblGen->setText(value(Label::Price));
    // A blank current price counts as 0. One that does not convert to a 32-bit whole number ends
    // the fetch with only the price shown.
    qint32 current = 0;
    if (!IsSpace(lblGen->text())) {
        const auto c = Vb::CLng(lblGen->text());
        if (!c)
            return;
        current = *c;
    }
    lblDek->setText(value(Label::Volume));
    lblYes->setText(value(Label::PreviousClose));
    // Without a numeric previous close, the change is worked out against the current price itself.
    qint32 previous = current;
    if (Vb::IsNumeric(lblYes->text())) {
        const auto p = Vb::CLng(lblYes->text());
        if (!p)
            return;
        previous = *p;
    }
    // The change supplies the caption and colour of lblPluMai; when there is none, the fetch ends
    // before open, high and low are shown.
    const auto change = MyStockQuote::change(current, previous);
    if (!change)
        return;
    lblPluMai->setText(change->caption);
    QPalette pal = lblPluMai->palette();
    pal.setColor(QPalette::WindowText, colour(change->colour));
    lblPluMai->setPalette(pal);
    lblStt->setText(value(Label::Open));
    lblHig->setText(value(Label::High));
    lblLow->setText(value(Label::Low));
    lblEnd->clear();
    // Bid and ask are filled in that order, and either one failing ends the fetch with the earlier
    // boxes kept.
    const auto bid = MyStockQuote::specialQuote(value(Label::Bid));
    if (!bid)
        return;
    lblKai->setText(*bid);
    const auto ask = MyStockQuote::specialQuote(value(Label::Ask));
    if (!ask)
        return;
    lblYari->setText(*ask);
}

// Resets every line edit, list, drawing box and check box among the window's descendants. A line
// edit owned by a combo box is skipped, since the combo's own reset covers it.
void frmMyStock::cmdClear_Click()
{
    for (QObject *child : findChildren<QObject *>()) {
        if (auto *text = qobject_cast<QLineEdit *>(child)) {
            if (qobject_cast<QComboBox *>(text->parent()))
                continue;
            text->clear();
        } else if (auto *list = qobject_cast<QComboBox *>(child)) {
            list->setCurrentIndex(-1);
        } else if (auto *picture = qobject_cast<DrawingBox *>(child)) {
            picture->Cls();
        } else if (auto *check = qobject_cast<QCheckBox *>(child)) {
            check->setChecked(false);
        }
    }
    for (QLabel *l : {lblTorihikino, lblTotaltate, lblBunki, lblUkewatashi, lblGen, lblStt, lblHig, lblLow, lblYes,
                      lblPluMai, lblDek, lblKai, lblYari, lblKname})
        l->clear();
    txtSoneki->clear();
    txtNenri->clear();
    txtRiekiritsu->clear();
    // The loop unchecked chkCapital, so it is checked again to match its state when the window was
    // built.
    chkCapital->setChecked(true);
    // Only the simulation rows are zeroed; its break-even state, saved break-even and scale
    // counter stay as they were.
    m_sim.clear();
    txtSCode->setFocus();
}
