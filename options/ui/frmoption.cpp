/*
 * Builds the options dialog by hand from twips coordinates: a tab strip over eight stacked pages,
 * with each page's controls made by small helpers and wired to handlers. Form_Load then fills
 * every page from the program-wide values and the settings store, while m_loading holds back the
 * focus-out checks. When the focus leaves a colour box or an interval box, eventFilter starts a
 * deferred check of it. OK and 更新 read a page's controls into its choice record from optionpages.h
 * and run that page's check; the page is written only when nothing is refused. 更新 handles the
 * current tab's page alone.
 */
#include "frmoption.h"

#include "basdir.h"
#include "basfunctionui.h"
#include "baspublic.h"
#include "boardstyle.h"
#include "browserengine.h"
#include "chartpreview.h"
#include "forms.h"
#include "framecaption.h"
#include "frmchartcustomize.h"
#include "netsites.h"
#include "optionpages.h"
#include "settingsvalues.h"
#include "titlebar.h"
#include "twips.h"
#include "usermsgbox.h"
#include "vbcolor.h"
#include "vbcolorui.h"
#include "vbfont.h"
#include "vbruntime.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QWebEngineView>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Every helper below takes x, y, width and height in twips and converts them once; the new widget
// is owned by its parent.
QLabel *label(QWidget *parent, const char *text, int x, int y, int w, int h, bool wrap = false)
{
    auto *l = new QLabel(u(text), parent);
    l->setGeometry(TwipsRect::toPixels(x, y, w, h));
    l->setWordWrap(wrap);
    return l;
}

QLineEdit *edit(QWidget *parent, const char *name, int x, int y, int w, int h = 300)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(TwipsRect::toPixels(x, y, w, h));
    return e;
}

QPushButton *button(QWidget *parent, const char *name, const char *text, int x, int y, int w, int h)
{
    auto *b = new QPushButton(u(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(TwipsRect::toPixels(x, y, w, h));
    // Keeps a button that takes the focus from becoming the dialog's default, which Return pressed
    // in a box would then press.
    b->setAutoDefault(false);
    return b;
}

QGroupBox *frame(QWidget *parent, const char *title, int x, int y, int w, int h)
{
    auto *g = new QGroupBox(u(title), parent);
    // The pages were laid out for frames whose caption stands on the top line
    // (a hint of four lines fills its frame from just under that line).
    putCaptionOnLine(g);
    g->setGeometry(TwipsRect::toPixels(x, y, w, h));
    return g;
}

QRadioButton *radio(QWidget *parent, const QString &name, const char *text, int x, int y, int w, int h = 255)
{
    auto *r = new QRadioButton(u(text), parent);
    r->setObjectName(name);
    r->setGeometry(TwipsRect::toPixels(x, y, w, h));
    return r;
}

QComboBox *dropDown(QWidget *parent, const char *name, int x, int y, int w)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(TwipsRect::toPixels(x, y, w, 300));
    return c;
}

// A colour box: a small picture box whose back colour is the colour.
QFrame *colourBox(QWidget *parent, const QString &name, int x, int y, int w, int h)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Sunken);
    // Needed for the Window colour set by setBackColour to be painted at all.
    f->setAutoFillBackground(true);
    f->setGeometry(TwipsRect::toPixels(x, y, w, h));
    return f;
}

void setBackColour(QWidget *w, qint32 colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, VbColor::toQColor(colour));
    w->setPalette(p);
    // The colour number is also kept as a property, so boxColour reads back the exact number
    // without converting the QColor; a box never coloured reads 0.
    w->setProperty("vbBackColor", colour);
}

void setForeColour(QWidget *w, qint32 colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, VbColor::toQColor(colour));
    w->setPalette(p);
    w->setProperty("vbForeColor", colour);
}

qint32 toVb(const QColor &c)
{
    // Turns a dialog colour back into the program's colour number, dropping the alpha.
    return VbColor::rgb(c.red(), c.green(), c.blue());
}

// The first selected of a row of option buttons, -1 when none is.
template <size_t N>
int selected(const std::array<QRadioButton *, N> &buttons)
{
    for (size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked())
            return int(i);
    return -1;
}

template <size_t N>
void select(const std::array<QRadioButton *, N> &buttons, int index)
{
    // An index outside the row, such as -1 when nothing is stored, leaves every button as it was.
    if (index >= 0 && index < int(N))
        buttons[size_t(index)]->setChecked(true);
}

// A number as the runtime's conversion reads it: nothing when it is none.
std::optional<qint32> colourNumber(const QString &text)
{
    return settingToInt32(text);
}

// Indexed like kChartColourKeys: entry k of these three tables labels, names and places the box
// whose colour is saved under key k; Caves, for one, belongs to picCidouS.
const char *const kChartLabels[17] = {"文字",  "陰線",  "陽線",   "出来高", "ｻﾌﾞﾁｬｰﾄ", "平均短",  "平均長",  "背景色", "ｽｹｰﾙ",
                                      "価格帯", "転換線", "基準線", "先行A",  "先行B",   "先行内",  "先行内",  "遅行線"};
const char *const kChartBoxNames[17] = {"picCfont",     "picCinsen",   "picCyousen",  "picCstock",     "picCsub",
                                        "picCidouS",    "picCidouL",   "picBack",     "picScale",      "picKakakutai",
                                        "picKtenkan",   "picKkizyun",  "picKsenkou1", "picKsenkou2",   "picKsenkouIn1",
                                        "picKsenkouIn2", "picKchikou"};
const char *const kChartButtonNames[17] = {"cmdCfont",     "cmdCinsen",   "cmdCyousen",  "cmdCstock",     "cmdCsub",
                                           "cmdCidouS",    "cmdCidouL",   "cmdBack",     "cmdScale",      "cmdKakakutai",
                                           "cmdKtenkan",   "cmdKkizyun",  "cmdKsenkou1", "cmdKsenkou2",   "cmdKsenkouIn1",
                                           "cmdKsenkouIn2", "cmdKchikou"};
// Rows of the two columns: (left key index, right key index); -1 an empty place.
const int kChartRows[9][2] = {{0, 3}, {1, 2}, {7, 8}, {5, 6}, {9, 4}, {10, 11}, {12, 13}, {14, 15}, {-1, 16}};

} // namespace

frmOption::frmOption(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOption"));
    // Registers the dialog among the loaded windows; the destructor unregisters it.
    Forms::load(this);
    setModal(true);
    setWindowTitle(u("オプション"));
    TitleBar::design(this, TitleBar::closeOnly);
    // Fixed, because every control below has an absolute place in twips.
    setFixedSize(Twips::toPixels(6780), Twips::toPixels(5745));

    // One colour dialog serves every colour button. It starts on black, and that is what
    // referColourDialog returns if the first choice is cancelled.
    DlgColor = new QColorDialog(this);
    DlgColor->setObjectName(QStringLiteral("DlgColor"));
    DlgColor->setOption(QColorDialog::DontUseNativeDialog);
    DlgColor->setCurrentColor(Qt::black);

    // The frame comes first because it creates the eight page widgets that the builders below
    // fill; each builder gets picStock[n] for tab n.
    buildFrame();
    buildHomePage(picStock[1]);
    buildBoardPage(picStock[2]);
    buildUpdatePage(picStock[3]);
    buildHomeTradePage(picStock[4]);
    buildPriceListPage(picStock[5]);
    buildChartStylePage(picStock[6]);
    buildChartInitPage(picStock[7]);
    buildDayTradePage(picStock[8]);

    // A text that runs wider than its place is set a little smaller, down to
    // the smallest readable size; a hint wraps onto more lines.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w))
            VbFont::fitText(w);

    // Runs last, because it fills controls that every builder must already have made.
    Form_Load();
}

frmOption::~frmOption()
{
    Forms::unload(this);
}

void frmOption::buildFrame()
{
    // The strip's client area, behind the pages.
    auto *client = new QFrame(this);
    client->setFrameShape(QFrame::StyledPanel);
    client->setGeometry(TwipsRect::toPixels(60, 420, 6660, 4800));

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setDrawBase(false);
    TabStrip1->setExpanding(false);
    TabStrip1->setUsesScrollButtons(false);
    TabStrip1->setElideMode(Qt::ElideNone);
    const char *captions[8] = {"ホーム", "株価ﾎﾞｰﾄﾞ", "更新設定", "ﾎｰﾑﾄﾚｰﾄﾞ", "株価一覧/ｴｸｾﾙ", "チャート1", "チャート2", "ﾃﾞｲﾄﾚｰﾃﾞｨﾝｸﾞ"};
    for (int i = 0; i < 8; ++i) {
        TabStrip1->addTab(u(captions[i]));
        TabStrip1->setTabData(i, i + 1); // the tab's Tag: its page
    }
    TabStrip1->setGeometry(TwipsRect::toPixels(60, 90, 6660, 345));
    // All eight tabs stand in one row: narrow tabs, and the captions set
    // smaller until they fit, but no smaller than a readable size.
    TabStrip1->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 3px 2px; border: 1px solid palette(mid); border-bottom: none;"
        " border-top-left-radius: 2px; border-top-right-radius: 2px; background: palette(button); margin-right: -1px; }"
        "QTabBar::tab:selected { background: palette(window); }"
        "QTabBar::tab:!selected { margin-top: 2px; }"));
    // Quarter-point steps: from 9 pt, for example, the loop tries 8.75, then 8.5 and so on. It
    // stops as soon as the tabs' wanted width fits the strip's 6660 twips, or when the next step
    // would go below VbFont::smallestPoints.
    QFont small = TabStrip1->font();

    double points = small.pointSizeF();
    while (TabStrip1->sizeHint().width() > TabStrip1->width() && points - 0.25 >= VbFont::smallestPoints) {
        points -= 0.25;
        small.setPointSizeF(points);
        TabStrip1->setFont(small);
    }

    // Pages stack in creation order, so page 8 starts in front until Form_Load shows page 1.
    for (int n = 1; n <= 8; ++n) {
        auto *page = new QWidget(this);
        page->setObjectName(QStringLiteral("picStock_%1").arg(n));
        page->setAutoFillBackground(true);
        QRect r;
        // Pages 1, 4 and 5 are smaller and set in from the others, and page 3 differs again;
        // showPage's masks allow for these differences.
        if (n == 1 || n == 4 || n == 5)
            r = QRect(180, 720, 6435, 4395);
        else if (n == 3)
            r = QRect(120, 660, 6540, 4485);
        else
            r = QRect(120, 660, 6555, 4515);
        page->setGeometry(TwipsRect::toPixels(r));
        picStock[size_t(n)] = page;
    }
    // The page of the tab now selected comes to the front, chosen by mouse or
    // by the arrow keys.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this](int index) {
        // currentChanged gives -1 when the strip has no tab; otherwise the tab's data is its page
        // number.
        if (index >= 0)
            showPage(TabStrip1->tabData(index).toInt());
    });

    cmdUpdate = button(this, "cmdUpdate", "更新", 2340, 5340, 1395, 315);
    cmdOK = button(this, "cmdOK", "OK", 3840, 5340, 1395, 315);
    cmdCancel = button(this, "cmdCancel", "キャンセル", 5340, 5340, 1395, 315);
    connect(cmdOK, &QPushButton::clicked, this, &frmOption::cmdOK_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmOption::cmdUpdate_Click);
    // キャンセル only rejects: nothing more is written, but pages already saved with 更新 stay saved.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmOption::showPage(int page)
{
    // Page numbers run 1 to 8, matching the used entries of picStock; anything else is ignored.
    if (page < 1 || page > 8)
        return;
    QWidget *front = picStock[size_t(page)];
    front->raise();
    // The page in front shows whole, even if an earlier call masked it.
    front->clearMask();
    // The pages are not all of one size: a larger page behind a smaller one
    // would show its edge (a frame's caption) around the page in front. The
    // pages behind stay loaded, and their fields keep taking the focus, but
    // show nothing outside the page in front.
    for (int n = 1; n <= 8; ++n) {
        QWidget *behind = picStock[size_t(n)];
        if (behind != front)
            behind->setMask(QRegion(front->geometry().intersected(behind->geometry()).translated(-behind->pos())));
    }
}

int frmOption::frontPage() const
{
    // The page stacked last among the dialog's children is the one in front.
    int front = 0;
    int frontAt = -1;
    const QObjectList &kids = children();
    for (int n = 1; n <= 8; ++n) {
        // raise() moves a widget to the end of its parent's children list, so the highest index
        // found belongs to the page raised last; 0 comes back only if no page is a child.
        const int at = int(kids.indexOf(picStock[size_t(n)]));
        if (at > frontAt) {
            frontAt = at;
            front = n;
        }
    }
    return front;
}

// ---- Page 1: home ----

void frmOption::buildHomePage(QWidget *page)
{
    label(page, "現在設定されているホーム", 120, 60, 4000, 240);
    // The previews need the browser's engine; without it the page shows none.
    if (BrowserEngine::available()) {
        // Left null without the engine; navigate and txtHome_Enter check for that.
        WebHome = new QWebEngineView(page);
        WebHome->setObjectName(QStringLiteral("WebHome"));
        WebHome->setGeometry(TwipsRect::toPixels(120, 300, 6195, 2535));
    }
    label(page, "設定URL", 120, 2985, 1155, 240);
    txtHome = edit(page, "txtHome", 1320, 2940, 4995);
    label(page, "ホーム名称", 120, 3375, 1155, 240);
    txtName = edit(page, "txtName", 1320, 3330, 4995);
    cmdNow = button(page, "cmdNow", "現在のページを設定", 2640, 3840, 2055, 375);
    cmdFind = button(page, "cmdFind", "検索", 4800, 3840, 1515, 375);
    connect(cmdNow, &QPushButton::clicked, this, &frmOption::cmdNow_Click);
    connect(cmdFind, &QPushButton::clicked, this, &frmOption::cmdFind_Click);
    // Return in this box previews the typed address through eventFilter instead of pressing a
    // button.
    txtHome->installEventFilter(this);
}

void frmOption::navigate(QWebEngineView *view, const QString &address)
{
    // fromUserInput accepts an address typed without a scheme, such as a bare host name, and adds
    // a scheme.
    if (view)
        view->setUrl(QUrl::fromUserInput(address));
}

void frmOption::cmdNow_Click()
{
    // Copies SelURL and SelName into the boxes, then previews that address.
    txtHome->setText(SelURL);
    txtName->setText(SelName);
    navigate(WebHome, txtHome->text());
}

void frmOption::cmdFind_Click()
{
    // Only the preview moves to the search page; txtHome and txtName keep their text.
    navigate(WebHome, NetSites::searchPage());
}

void frmOption::txtHome_Enter()
{
    navigate(WebHome, txtHome->text());
    // The page loads in the background: this is the name the browser shows now.
    if (WebHome)
        txtName->setText(WebHome->title());
}

// ---- Page 2: board style ----

void frmOption::buildBoardPage(QWidget *page)
{
    QGroupBox *all = frame(page, "株価ボードスタイル", 120, 300, 6315, 3915);

    picBord = new QFrame(all);
    picBord->setObjectName(QStringLiteral("picBord"));
    picBord->setAutoFillBackground(true);
    picBord->setGeometry(TwipsRect::toPixels(180, 360, 2745, 1635));
    // Mid grey until a board style sets picBord's colour through Set_BoardSample.
    setBackColour(picBord, 0x808080);
    const char *captions[5] = {"現在値", "始値", "前日", "高値", "安値"};
    // Caption i goes to row rowOf[i]: 前日 (i = 2) sits in row 4, at 60 + 300 × 4 = 1260 twips.
    const int rowOf[5] = {0, 1, 4, 2, 3}; // stacked 現在値, 始値, 高値, 安値, 前日
    for (int i = 0; i < 5; ++i) {
        Label1[size_t(i)] = label(picBord, captions[i], 60, 60 + 300 * rowOf[i], 585, 255);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }
    const char *samples[9] = {"1,234", "1,220", "1,250", "1,210", "1,200", "+34", "+2.8%", "10:15", "12,000"};
    for (int i = 0; i < 9; ++i) {
        // The first five samples fill rows 0 to 4 of the left column and the other four fill rows
        // 0 to 3 of the right column; for example, i = 7 lands at x 1680, y 660.
        const int x = i < 5 ? 660 : 1680;
        const int row = i < 5 ? i : i - 5;
        auto *l = label(picBord, samples[i], x, 60 + 300 * row, 975, 255);
        l->setObjectName(QStringLiteral("lblPrice_%1").arg(i));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setAutoFillBackground(true);
        lblPrice[size_t(i)] = l;
    }

    QGroupBox *faces = frame(all, "文字盤カラー", 3060, 300, 3135, 1635);
    const char *faceStyles[4] = {"電光スタイル", "液晶スタイル１", "液晶スタイル２", "ユーザー設定"};
    for (int i = 0; i < 4; ++i) {
        // Two columns of two: i % 2 picks the column and i / 2 the row, so ユーザー設定 (i = 3) sits at
        // x 1620, y 540.
        optColor[size_t(i)] = radio(faces, QStringLiteral("optColor_%1").arg(i), faceStyles[i], 120 + (i % 2) * 1500,
                                    270 + (i / 2) * 270, 1455);
        // clicked fires only on a user click or click(), not on setChecked, which is why Form_Load
        // calls these handlers itself.
        connect(optColor[size_t(i)], &QRadioButton::clicked, this, [this, i] { optColor_Click(i); });
    }
    label(faces, "ForeColor", 120, 900, 900, 255);
    txtForeColor = edit(faces, "txtForeColor", 1080, 870, 1215, 285);
    cmdSanFore = button(faces, "cmdSanFore", "参照", 2340, 870, 675, 285);
    label(faces, "BackColor", 120, 1260, 900, 255);
    txtBackColor = edit(faces, "txtBackColor", 1080, 1230, 1215, 285);
    cmdSanBack = button(faces, "cmdSanBack", "参照", 2340, 1230, 675, 285);

    QGroupBox *sizes = frame(all, "ボードサイズ", 180, 2100, 2715, 1635);
    const char *sizeNames[4] = {"フルサイズ", "4本値", "現在値，前日比", "現在値"};
    for (int i = 0; i < 4; ++i) {
        optSize[size_t(i)] = radio(sizes, QStringLiteral("optSize_%1").arg(i), sizeNames[i], 180, 300 + i * 300, 2400);
        connect(optSize[size_t(i)], &QRadioButton::clicked, this, [this, i] { optSize_Click(i); });
    }

    QGroupBox *boards = frame(all, "ボードカラー", 3060, 2100, 3135, 1635);
    const char *boardStyles[4] = {"電光スタイル", "ｺﾝｸﾘｰﾄｽﾀｲﾙ", "ﾀｲﾙｽﾀｲﾙ", "ユーザー設定"};
    for (int i = 0; i < 4; ++i) {
        optBColor[size_t(i)] = radio(boards, QStringLiteral("optBColor_%1").arg(i), boardStyles[i],
                                     120 + (i % 2) * 1500, 270 + (i / 2) * 270, 1455);
        connect(optBColor[size_t(i)], &QRadioButton::clicked, this, [this, i] { optBColor_Click(i); });
    }
    label(boards, "ForeColor", 120, 900, 900, 255);
    txtBForeColor = edit(boards, "txtBForeColor", 1080, 870, 1215, 285);
    cmdSanBFore = button(boards, "cmdSanBFore", "参照", 2340, 870, 675, 285);
    label(boards, "BackColor", 120, 1260, 900, 255);
    txtBBackColor = edit(boards, "txtBBackColor", 1080, 1230, 1215, 285);
    cmdSanBBack = button(boards, "cmdSanBBack", "参照", 2340, 1230, 675, 285);

    for (QLineEdit *box : {txtForeColor, txtBackColor, txtBForeColor, txtBBackColor}) {
        box->installEventFilter(this);
        // A system colour's number runs longer than the box was drawn for:
        // it is set smaller (never below 8 pt) rather than scrolled out of sight.
        connect(box, &QLineEdit::textChanged, box, [box] {
            // The default font is restored first, so that a shorter text grows back before fitText
            // shrinks it only as far as needed.
            box->setFont(QFont());
            VbFont::fitText(box);
        });
    }
    for (auto [b, box] : {std::pair{cmdSanFore, txtForeColor}, std::pair{cmdSanBack, txtBackColor},
                          std::pair{cmdSanBFore, txtBForeColor}, std::pair{cmdSanBBack, txtBBackColor}}) {
        // Copied because a lambda cannot capture a structured binding before C++20.
        QLineEdit *target = box;
        connect(b, &QPushButton::clicked, this, [this, target] { referColour(target); });
    }
}

void frmOption::Set_PriceSample(qint32 foreColor, qint32 backColor, bool enabled)
{
    for (QLabel *l : lblPrice) {
        setBackColour(l, backColor);
        setForeColour(l, foreColor);
    }
    // The boxes are rewritten in decimal, so &H text that passed the check reads as a decimal
    // number afterwards; setText also triggers the box's font fitting.
    txtForeColor->setText(QString::number(foreColor));
    txtBackColor->setText(QString::number(backColor));
    for (QWidget *w : {static_cast<QWidget *>(txtForeColor), static_cast<QWidget *>(txtBackColor),
                       static_cast<QWidget *>(cmdSanFore), static_cast<QWidget *>(cmdSanBack)})
        w->setEnabled(enabled);
}

void frmOption::Set_BoardSample(qint32 foreColor, qint32 backColor, bool enabled)
{
    for (QLabel *l : Label1)
        setForeColour(l, foreColor);
    // The captions take the fore colour and the sample board's background takes the back colour;
    // the value samples keep their own colours.
    setBackColour(picBord, backColor);
    txtBForeColor->setText(QString::number(foreColor));
    txtBBackColor->setText(QString::number(backColor));
    for (QWidget *w : {static_cast<QWidget *>(txtBForeColor), static_cast<QWidget *>(txtBBackColor),
                       static_cast<QWidget *>(cmdSanBFore), static_cast<QWidget *>(cmdSanBBack)})
        w->setEnabled(enabled);
}

void frmOption::optColor_Click(int index)
{
    // Styles 0 to 2 are presets from bordColorPreset; 3 is the user's own style.
    if (index < 3) {
        const ColorPreset p = bordColorPreset(index);
        Set_PriceSample(p.fore, p.back, false);
        return;
    }
    // The stored colours, not the ones last typed.
    txtBackColor->setText(Get_Option(QStringLiteral("BordBackColor"), QString()));
    txtForeColor->setText(Get_Option(QStringLiteral("BordForeColor"), QString()));
    // A stored text that is not a number gives 0 for the sample, while the box keeps the text.
    Set_PriceSample(colourNumber(txtForeColor->text()).value_or(0), colourNumber(txtBackColor->text()).value_or(0), true);
}

void frmOption::optBColor_Click(int index)
{
    if (index < 3) {
        const ColorPreset p = bColorPreset(index);
        Set_BoardSample(p.fore, p.back, false);
        return;
    }
    txtBBackColor->setText(Get_Option(QStringLiteral("BBackColor"), QString()));
    txtBForeColor->setText(Get_Option(QStringLiteral("BForeColor"), QString()));
    // Works like optColor_Click, but for the caption and board colours stored under BBackColor and
    // BForeColor.
    Set_BoardSample(colourNumber(txtBForeColor->text()).value_or(0), colourNumber(txtBBackColor->text()).value_or(0),
                    true);
}

void frmOption::optSize_Click(int index)
{
    const SampleSize s = boardSampleSize(index);
    // Only picBord changes size; its labels keep their places, and any part outside it is clipped.
    picBord->resize(Twips::toPixels(s.width), Twips::toPixels(s.height));
}

void frmOption::colourBoxLeft(QLineEdit *box)
{
    // A refused text leaves the sample unchanged. Because the check runs after the focus has
    // moved, setFocus pulls the focus back into the box.
    if (!boardColourFromText(box->text())) {
        userMsgBox(u(kBadColourMessage), 16, QCoreApplication::applicationName(), 0, 0);
        box->setFocus();
        return;
    }
    // Both boxes of the edited group are read again, so the sample shows the pair as it is typed
    // now.
    if (box == txtForeColor || box == txtBackColor)
        Set_PriceSample(colourNumber(txtForeColor->text()).value_or(0), colourNumber(txtBackColor->text()).value_or(0),
                        true);
    else
        Set_BoardSample(colourNumber(txtBForeColor->text()).value_or(0),
                        colourNumber(txtBBackColor->text()).value_or(0), true);
}

qint32 frmOption::referColourDialog()
{
    const QColor held = DlgColor->currentColor();
    if (DlgColor->exec() == QDialog::Accepted)
        return toVb(DlgColor->selectedColor());
    // A cancel leaves the dialog with the colour it held when it opened.
    DlgColor->setCurrentColor(held);
    // Cancel still yields a colour, the one the dialog held before it opened, and referColour
    // colours the box with it.
    return toVb(held);
}

std::optional<qint32> frmOption::chooseColour()
{
    const QColor held = DlgColor->currentColor();
    if (DlgColor->exec() == QDialog::Accepted)
        return toVb(DlgColor->selectedColor());
    DlgColor->setCurrentColor(held);
    // Cancel gives nothing, so the chart box or tile box keeps its colour.
    return std::nullopt;
}

void frmOption::referColour(QLineEdit *chosen)
{
    // The picked colour replaces the chosen box; the other box of its pair is read again from its
    // text.
    const qint32 colour = referColourDialog();
    if (chosen == txtForeColor)
        Set_PriceSample(colour, colourNumber(txtBackColor->text()).value_or(0), true);
    else if (chosen == txtBackColor)
        Set_PriceSample(colourNumber(txtForeColor->text()).value_or(0), colour, true);
    else if (chosen == txtBForeColor)
        Set_BoardSample(colour, colourNumber(txtBBackColor->text()).value_or(0), true);
    else
        Set_BoardSample(colourNumber(txtBForeColor->text()).value_or(0), colour, true);
}

bool frmOption::Save_BoardStyle()
{
    BoardStyleChoice c;
    c.color = selected(optColor);
    c.foreText = txtForeColor->text();
    c.backText = txtBackColor->text();
    c.bColor = selected(optBColor);
    c.bForeText = txtBForeColor->text();
    c.bBackText = txtBBackColor->text();
    c.size = selected(optSize);
    // saveBoardStyle has no check that refuses, so this page always answers true.
    saveBoardStyle(c);
    // Runs after the save because restyleOpenBoards applies the style now in force.
    restyleOpenBoards();
    return true;
}

// ---- Page 3: update times ----

void frmOption::buildUpdatePage(QWidget *page)
{
    label(page, "株価取込先", 120, 135, 1155, 240);
    cmbURL = dropDown(page, "cmbURL", 1320, 90, 2415);
    label(page, "タイムアウト", 3960, 135, 1035, 240);
    txtTimeout = edit(page, "txtTimeout", 5040, 90, 615);

    label(page, "更新時間(24時表記)", 120, 555, 1755, 240);
    txtUpdSttHH = edit(page, "txtUpdSttHH", 1920, 510, 375);
    label(page, "：", 2310, 555, 135, 240);
    txtUpdSttMM = edit(page, "txtUpdSttMM", 2460, 510, 375);
    label(page, "分", 2880, 555, 255, 240);
    label(page, "～", 3150, 555, 255, 240);
    txtUpdEndHH = edit(page, "txtUpdEndHH", 3420, 510, 375);
    label(page, "：", 3810, 555, 135, 240);
    txtUpdEndMM = edit(page, "txtUpdEndMM", 3960, 510, 375);
    label(page, "分", 4380, 555, 255, 240);
    for (QLineEdit *e : {txtUpdSttHH, txtUpdSttMM, txtUpdEndHH, txtUpdEndMM})
        e->setMaxLength(2);

    QGroupBox *boards = frame(page, "株価ﾎﾞｰﾄﾞ/デイトレード更新時間", 120, 960, 6300, 1035);
    QGroupBox *dow = frame(page, "日経平均株価更新時間", 120, 2100, 6300, 1035);
    // Each pass makes button i in both frames: 0 turns updating on and 1 turns it off, as
    // priceUpdate and dowUpdate read them.
    for (int i = 0; i < 2; ++i) {
        const char *text = i == 0 ? "自動更新を実行する" : "自動更新を実行しない";
        optPriceUpdate[size_t(i)] = radio(boards, QStringLiteral("optPriceUpdate_%1").arg(i), text, 180, 300 + i * 330, 2355);
        optPriceDow[size_t(i)] = radio(dow, QStringLiteral("optPriceDow_%1").arg(i), text, 180, 300 + i * 330, 2355);
        connect(optPriceUpdate[size_t(i)], &QRadioButton::clicked, this, [this, i] { optPriceUpdate_Click(i); });
        connect(optPriceDow[size_t(i)], &QRadioButton::clicked, this, [this, i] { optPriceDow_Click(i); });
    }
    label(boards, "現在設定されている株価ﾎﾞｰﾄﾞ更新間隔", 2640, 300, 3600, 240);
    txtPriceTime = edit(boards, "txtPriceTime", 2640, 600, 615);
    label(boards, "分", 3315, 645, 255, 240);
    label(dow, "現在設定されている日経平均株価更新間隔", 2640, 300, 3600, 240);
    txtDowTime = edit(dow, "txtDowTime", 2640, 600, 615);
    label(dow, "分", 3315, 645, 255, 240);
    // When the focus leaves these two boxes, eventFilter and intervalLeft round the interval down.
    txtPriceTime->installEventFilter(this);
    txtDowTime->installEventFilter(this);

    label(page, "追跡銘柄最大登録数", 120, 3285, 1755, 240);
    txtMaxChace = edit(page, "txtMaxChace", 1920, 3240, 615);
    // Three digits, so the count typed can be at most 999.
    txtMaxChace->setMaxLength(3);
    NumKeyFilter::install(txtMaxChace);
    label(page, "家庭用モデム   少-------大   社内LAN", 2760, 3210, 3600, 225);
    label(page, "低速CPU         少-------大   高速CPU", 2760, 3450, 3600, 225);
    label(page, "追跡銘柄最大登録数は、コンピュータの性能や、インターネットの接続状況等を考慮して設定する必要があります。",
          120, 3780, 6300, 480, true);
}

void frmOption::optPriceUpdate_Click(int index)
{
    if (index == 0) {
        const QString stored = Get_Option(QStringLiteral("PriceTime"), QString());
        const auto v = Vb::toNumber(stored);
        // Stored text that reads as no number, or as 0, shows 5; "10" stays 10.
        txtPriceTime->setText(!v || *v == 0 ? QStringLiteral("5") : stored);
        txtPriceTime->setEnabled(true);
    } else {
        txtPriceTime->clear();
        // Cleared and disabled, so its empty text is not checked when the focus leaves it.
        txtPriceTime->setEnabled(false);
    }
}

void frmOption::optPriceDow_Click(int index)
{
    if (index == 0) {
        const QString stored = Get_Option(QStringLiteral("DowTime"), QString());
        // Only the exact text "0" becomes 1; any other stored text, an empty one included, is
        // shown unchanged.
        txtDowTime->setText(stored == QLatin1String("0") ? QStringLiteral("1") : stored);
        txtDowTime->setEnabled(true);
    } else {
        txtDowTime->clear();
        txtDowTime->setEnabled(false);
    }
}

void frmOption::intervalLeft(QLineEdit *box)
{
    const auto whole = floorIntervalText(box->text());
    if (!whole) {
        userMsgBox(u(kBadNumberMessage), 16, QCoreApplication::applicationName());
        box->setFocus();
        return;
    }
    // The box takes the floored text; for example, "2.7" becomes "2".
    box->setText(*whole);
}

bool frmOption::Save_UpdateTime()
{
    UpdateTimeChoice c;
    c.sttHH = txtUpdSttHH->text();
    c.sttMM = txtUpdSttMM->text();
    c.endHH = txtUpdEndHH->text();
    c.endMM = txtUpdEndMM->text();
    c.priceUpdate = selected(optPriceUpdate);
    c.priceTime = txtPriceTime->text();
    c.dowUpdate = selected(optPriceDow);
    c.dowTime = txtDowTime->text();
    c.maxChace = txtMaxChace->text();
    c.timeout = txtTimeout->text();
    // Index -1 when cmbURL shows no site, as happens after an out-of-range ImportURL.
    c.importURL = cmbURL->currentIndex();
    // A refusal writes nothing of this page and moves the focus to the box it names.
    if (const auto refusal = checkUpdateTime(c)) {
        refuse(refusal->field, refusal->message);
        return false;
    }
    saveUpdateTime(c);
    return true;
}

// ---- Page 4: home trade ----

void frmOption::buildHomeTradePage(QWidget *page)
{
    label(page, "現在設定されているホームトレードページ", 120, 90, 3400, 240);
    cmbHome = dropDown(page, "cmbHome", 3600, 45, 2040);
    if (BrowserEngine::available()) {
        webHomeTrade = new QWebEngineView(page);
        webHomeTrade->setObjectName(QStringLiteral("webHomeTrade"));
        webHomeTrade->setGeometry(TwipsRect::toPixels(120, 420, 6195, 2415));
    }
    label(page, "設定URL", 120, 2985, 2200, 240);
    txtHTurl = edit(page, "txtHTurl", 2400, 2940, 3915);
    label(page, "ホームトレードページ名称", 120, 3375, 2200, 240);
    txtHTname = edit(page, "txtHTname", 2400, 3330, 3915);
    cmdHTnow = button(page, "cmdHTnow", "現在のページを設定", 2640, 3840, 2055, 375);
    cmdHTlook = button(page, "cmdHTlook", "検索", 4800, 3840, 1515, 375);
    // activated fires only on the user's choice, so setting the index in Form_Load loads no slot.
    connect(cmbHome, &QComboBox::activated, this, &frmOption::cmbHome_Click);
    // Edits stay with their slot while the user moves between slots.
    connect(txtHTurl, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Slots run 1 to 3, one above the list index; no selection (-1) gives 0 and is skipped.
        const int slot = cmbHome->currentIndex() + 1;
        if (slot >= 1 && slot <= 3)
            HomeTradeURLs[size_t(slot)] = text;
    });
    connect(txtHTname, &QLineEdit::textChanged, this, [this](const QString &text) {
        const int slot = cmbHome->currentIndex() + 1;
        if (slot >= 1 && slot <= 3)
            HomeTradeNames[size_t(slot)] = text;
    });
}

void frmOption::cmbHome_Click()
{
    const int slot = cmbHome->currentIndex() + 1;
    if (slot < 1 || slot > 3)
        return;
    // The slot's values are taken before the boxes are set; setting the boxes writes the same text
    // back into this slot through textChanged.
    const QString url = HomeTradeURLs[size_t(slot)];
    const QString name = HomeTradeNames[size_t(slot)];
    txtHTurl->setText(url);
    txtHTname->setText(name);
    navigate(webHomeTrade, url);
}

// ---- Page 5: price list and CSV output ----

void frmOption::buildPriceListPage(QWidget *page)
{
    label(page, "株価一覧初期表示状態", 120, 135, 2200, 240);
    cmbMarket = dropDown(page, "cmbMarket", 2400, 90, 1815);
    label(page, "エクセルデータ保存ディレクトリ", 120, 555, 4000, 240);
    txtExcelDir = edit(page, "txtExcelDir", 120, 840, 5175);
    cmdExcelDir = button(page, "cmdExcelDir", "参照", 5400, 840, 855, 300);
    connect(cmdExcelDir, &QPushButton::clicked, this, &frmOption::cmdExcelDir_Click);

    QGroupBox *items = frame(page, "出力データ", 120, 1320, 6195, 2160);
    const char *captions[13] = {"銘柄名", "始値",     "高値",     "安値",           "終値",     "前日比", "値上がり率",
                                "出来高", "年初来高値", "年初来高値月日", "年初来安値", "年初来安値月日", "市場"};
    for (int i = 0; i < 13; ++i) {
        auto *box = new QCheckBox(u(captions[i]), items);
        box->setObjectName(QStringLiteral("chkItem_%1").arg(i));
        // Five rows per column: i / 5 is the column and i % 5 the row, so 市場 (i = 12) sits at x
        // 4180, y 960.
        box->setGeometry(TwipsRect::toPixels(180 + (i / 5) * 2000, 300 + (i % 5) * 330, 1935, 255));
        // Checked until Form_Load sets the switches in force.
        box->setChecked(true);
        chkItem[size_t(i)] = box;
    }
    chkShellExcel = new QCheckBox(u("出力後にエクセルを起動する"), page);
    chkShellExcel->setObjectName(QStringLiteral("chkShellExcel"));
    chkShellExcel->setGeometry(TwipsRect::toPixels(120, 3600, 3600, 255));
    chkShellExcel->setVisible(false); // only carries the stored value through
}

void frmOption::cmdExcelDir_Click()
{
    Set_DirTitle(u("エクセル出力先ディレクトリ選択"));
    Set_DirOwner(this);
    Set_DirRoot(0);
    Set_DirInit(txtExcelDir->text());
    const QString folder = Browse_Folder();
    // An empty answer from Browse_Folder leaves the box as it was.
    if (!folder.isEmpty())
        txtExcelDir->setText(folder);
}

bool frmOption::Save_PriceList()
{
    PriceListChoice c;
    // No selection (-1) is saved as 0, which is 全部.
    c.market = qMax(0, cmbMarket->currentIndex());
    c.directory = txtExcelDir->text();
    for (int i = 0; i < 13; ++i)
        c.items[size_t(i)] = chkItem[size_t(i)]->isChecked() ? 1 : 0;
    c.shell = chkShellExcel->isChecked() ? 1 : 0;
    if (const auto refusal = checkPriceList(c)) {
        refuse(refusal->field, refusal->message);
        return false;
    }
    savePriceList(c);
    return true;
}

// ---- Page 6: chart colours ----

void frmOption::buildChartStylePage(QWidget *page)
{
    QGroupBox *all = frame(page, "チャートスタイル", 60, 0, 6435, 4455);
    pctChart = new ChartPreview(all);
    pctChart->setGeometry(TwipsRect::toPixels(120, 300, 2745, 1635));

    QGroupBox *styles = frame(all, "規定スタイル", 120, 2040, 2745, 2220);
    const char *names[5] = {"ノーマル", "紺白", "モノクロ", "ユーザー設定(右側の設定)", "作者のお奨め"};
    for (int i = 0; i < 5; ++i) {
        optKitei[size_t(i)] = radio(styles, QStringLiteral("optKitei_%1").arg(i), names[i], 180, 300 + i * 360, 2475);
        connect(optKitei[size_t(i)], &QRadioButton::clicked, this, [this, i] { optKitei_Click(i); });
    }

    fraUser = frame(all, "ユーザー設定", 3000, 240, 3315, 4020);
    fraUser->setObjectName(QStringLiteral("fraUser"));
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 2; ++col) {
            const int k = kChartRows[row][col];
            if (k < 0)
                continue;
            const int x = col == 0 ? 90 : 1680;
            // Rows are 405 twips apart. In each place the colour box sits 750 twips and the button
            // 1215 twips right of the column's x, which is 90 or 1680.
            const int y = 300 + row * 405;
            label(fraUser, kChartLabels[k], x, y + 15, 720, 240);
            chartBox[size_t(k)] = colourBox(fraUser, QString::fromLatin1(kChartBoxNames[k]), x + 750, y, 435, 270);
            chartButton[size_t(k)] = button(fraUser, kChartButtonNames[k], "...", x + 1215, y, 330, 270);
            QFrame *box = chartBox[size_t(k)];
            connect(chartButton[size_t(k)], &QPushButton::clicked, this, [this, box] { Select_ChartColor(box); });
        }
    }
}

qint32 frmOption::boxColour(const QWidget *box)
{
    return box->property("vbBackColor").toInt();
}

void frmOption::Set_ChartSample()
{
    // The preview draws six of the seventeen colours, keys 0 to 4 and 7 (Cback); the other eleven
    // are not drawn.
    pctChart->font = boxColour(chartBox[0]);
    pctChart->insen = boxColour(chartBox[1]);
    pctChart->yousen = boxColour(chartBox[2]);
    pctChart->stock = boxColour(chartBox[3]);
    pctChart->sub = boxColour(chartBox[4]);
    pctChart->back = boxColour(chartBox[7]);
    pctChart->recolour();
}

void frmOption::optKitei_Click(int index)
{
    // Only ユーザー設定 (3) enables the colour buttons; the other styles show their colours without
    // letting them be changed.
    fraUser->setEnabled(index == 3);
    // For style 3 these are the colours in force in ChartSetting, not the ones last picked in the
    // boxes.
    const ChartColours colours = chartStyleColours(index);
    for (int i = 0; i < kChartColourCount; ++i)
        setBackColour(chartBox[size_t(i)], colours[size_t(i)]);
    Set_ChartSample();
}

void frmOption::Select_ChartColor(QFrame *box)
{
    if (const auto colour = chooseColour()) {
        setBackColour(box, *colour);
        Set_ChartSample();
    }
}

bool frmOption::Save_ChartStyle()
{
    ChartColours colours{};
    for (int i = 0; i < kChartColourCount; ++i)
        colours[size_t(i)] = boxColour(chartBox[size_t(i)]);
    // No style checked passes -1, as after a stored Cstyle outside 0 to 4.
    saveChartStyle(selected(optKitei), colours);
    return true;
}

// ---- Page 7: chart start values ----

void frmOption::buildChartInitPage(QWidget *page)
{
    QGroupBox *all = frame(page, "初期表示スタイル", 60, 0, 6435, 4455);
    QGroupBox *years = frame(all, "日足データ読込年数", 180, 300, 6075, 1035);
    optDayYear[0] = radio(years, QStringLiteral("optDayYear_0"), "２年", 240, 300, 1095);
    optDayYear[1] = radio(years, QStringLiteral("optDayYear_1"), "３年", 1440, 300, 1095);
    label(years, "３年を選択した場合、チャートの表示速度が遅くなります。", 240, 660, 5700, 255);

    QGroupBox *period = frame(all, "期間", 180, 1440, 6075, 975);
    label(period, "初期表示期間", 240, 345, 1275, 240);
    cmbKikan = dropDown(period, "cmbKikan", 1560, 300, 1095);
    label(period, "テクニカルチャート画面が最初に開いた時の、表示日数を設定します。", 2820, 240, 3135, 600, true);

    QGroupBox *sub = frame(all, "サブチャート", 180, 2520, 6075, 975);
    label(sub, "初期表示サブチャート", 240, 345, 1935, 240);
    cmbTec = dropDown(sub, "cmbTec", 2220, 300, 2175);
    label(sub, "テクニカルチャート画面が最初に開いた時の、表示サブチャートを設定します。", 4440, 240, 1575, 720, true);

    cmdChartCustomize = button(all, "cmdChartCustomize", "各種チャートの詳細設定", 180, 3720, 3015, 375);
    // The indicator periods have their own dialog, which saves its own settings.
    connect(cmdChartCustomize, &QPushButton::clicked, this, [this] { frmChartCustomize::showModal(this); });
}

bool frmOption::Save_ChartInit()
{
    // If neither year button is checked, the value saved is 1 (three years); index -1 of either
    // list is passed on as it is.
    saveChartInit(optDayYear[0]->isChecked() ? 0 : 1, cmbKikan->currentIndex(), cmbTec->currentIndex());
    return true;
}

// ---- Page 8: day trading ----

void frmOption::buildDayTradePage(QWidget *page)
{
    QGroupBox *site = frame(page, "デイトレード株価取込先", 120, 0, 3060, 735);
    cmbDaySite = dropDown(site, "cmbDaySite", 180, 330, 2700);
    QGroupBox *tile = frame(page, "タイル敷きカラー", 3300, 0, 3135, 735);
    picDayTail = colourBox(tile, QStringLiteral("picDayTail"), 180, 330, 1455, 300);
    cmdDayTail = button(tile, "cmdDayTail", "参照", 1800, 330, 855, 300);
    connect(cmdDayTail, &QPushButton::clicked, this, &frmOption::cmdDayTail_Click);

    QGroupBox *buffer = frame(page, "読込みバッファ", 120, 810, 6315, 1500);
    label(buffer, "読込み銘柄数バッファ", 120, 345, 1875, 240);
    txtDbaff = edit(buffer, "txtDbaff", 2040, 300, 495);
    // Two digits, so at most 99 can be typed.
    txtDbaff->setMaxLength(2);
    label(buffer, "インターネットとの通信で、一度に実行する銘柄数を設定します。", 2640, 240, 3555, 480, true);
    label(buffer, "モデム(推奨30)   少-------大   高速LAN(推奨49) 49は最大値です。", 120, 900, 6075, 480, true);

    // One table row per count frame; box points at the member that receives the created edit, and
    // the frames step down 690 twips at a time, at 2385, 3075 and 3765.
    const struct
    {
        const char *title, *caption, *name, *hint;
        QLineEdit **box;
        int top;
    } counts[] = {
        {"値上がり率", "値上がり率表示数", "txtDup", "値上がり率コラムに表示する上位銘柄数を設定", &txtDup, 2385},
        {"値下がり率", "値下がり率表示数", "txtDdown", "値下がり率コラムに表示する上位銘柄数を設定", &txtDdown, 3075},
        {"出来高", "出来高上位表示数", "txtDstock", "出来高コラムに表示する上位銘柄数を設定", &txtDstock, 3765},
    };
    for (const auto &c : counts) {
        QGroupBox *g = frame(page, c.title, 120, c.top, 6315, 675);
        label(g, c.caption, 120, 300, 1875, 240);
        *c.box = edit(g, c.name, 2040, 255, 495);
        (*c.box)->setMaxLength(3);
        label(g, c.hint, 2640, 300, 3555, 240);
    }
}

void frmOption::cmdDayTail_Click()
{
    // A cancelled choice leaves the tile colour as it was.
    if (const auto colour = chooseColour())
        setBackColour(picDayTail, *colour);
}

bool frmOption::Save_DayTrade()
{
    DayTradeChoice c;
    c.daySite = qMax(0, cmbDaySite->currentIndex());
    // The tile colour comes from the number setBackColour stored on picDayTail, not from a text
    // box.
    c.dayTail = boxColour(picDayTail);
    c.dBuff = txtDbaff->text();
    c.dUp = txtDup->text();
    c.dDown = txtDdown->text();
    c.dStock = txtDstock->text();
    if (const auto refusal = checkDayTrade(c)) {
        refuse(refusal->field, refusal->message);
        return false;
    }
    saveDayTrade(c);
    return true;
}

// ---- The window ----

void frmOption::refuse(const QString &field, const QString &message)
{
    // Shown with an empty title. findChild then searches the whole dialog by objectName, so a name
    // that matches no widget only shows the message.
    userMsgBox(message, 16, QString());
    // The page of the box stays where it is: only the focus moves.
    if (auto *box = findChild<QWidget *>(field))
        box->setFocus();
}

void frmOption::Form_Load()
{
    // While this is set, eventFilter starts no focus-out checks, so filling the boxes cannot raise
    // a message.
    m_loading = true;
    // Index 0 is already current after the tabs were added, so no currentChanged follows and page
    // 1 is shown directly.
    TabStrip1->setCurrentIndex(0);
    showPage(1);

    // 1: home page.
    QString name;
    const QString home = Get_Home(name);
    txtHome->setText(home);
    txtName->setText(name);
    navigate(WebHome, home);

    // 2: board style.
    select(optColor, BordColor);
    // select only checks the button. The handler is called here because setChecked emits no
    // clicked, and it fills the sample and the colour boxes.
    if (BordColor >= 0 && BordColor <= 3)
        optColor_Click(BordColor);
    select(optBColor, BColor);
    if (BColor >= 0 && BColor <= 3)
        optBColor_Click(BColor);
    select(optSize, BordSize);
    if (BordSize >= 0 && BordSize <= 3)
        optSize_Click(BordSize);

    // 3: update times.
    select(optPriceUpdate, PriceUpdate);
    if (PriceUpdate == 0 || PriceUpdate == 1)
        optPriceUpdate_Click(PriceUpdate);
    select(optPriceDow, DowUpdate);
    if (DowUpdate == 0 || DowUpdate == 1)
        optPriceDow_Click(DowUpdate);
    // UpdStt and UpdEnd are hh:mm, so "09:30" gives 09 and 30.
    txtUpdSttHH->setText(UpdStt.mid(0, 2));
    txtUpdSttMM->setText(UpdStt.mid(3, 2));
    txtUpdEndHH->setText(UpdEnd.mid(0, 2));
    txtUpdEndMM->setText(UpdEnd.mid(3, 2));
    const QString max = Get_Option(QStringLiteral("MaxChace"), QStringLiteral("0"));
    // A stored 0, or no value (read as "0"), shows 40; a text that reads as no number gives -1 and
    // is shown as stored.
    txtMaxChace->setText(Vb::toNumber(max).value_or(-1) == 0 ? QStringLiteral("40") : max);
    cmbURL->addItems({u("Yahooファイナンス"), u("Excite株価"), u("Infoseek株価"), u("Lycos Money")});
    // An ImportURL outside 0 to 3 leaves the list with nothing selected.
    cmbURL->setCurrentIndex(ImportURL >= 0 && ImportURL < 4 ? ImportURL : -1);

    // 8: quote source of the monitor.
    cmbDaySite->addItems({u("Yahooファイナンス"), u("Infoseek")});
    cmbDaySite->setCurrentIndex(DaySite >= 0 && DaySite < 2 ? DaySite : -1);

    // 4: home trade.
    cmbHome->addItems({u("ﾎｰﾑﾄﾚｰﾄﾞ①"), u("ﾎｰﾑﾄﾚｰﾄﾞ②"), u("ﾎｰﾑﾄﾚｰﾄﾞ③")});
    // Slot 1 is shown first; HomeTradeURLs and HomeTradeNames hold slots 1 to 3 while the dialog
    // is open.
    cmbHome->setCurrentIndex(0);
    Get_HomeTrade(HomeTradeURLs, HomeTradeNames);
    txtHTurl->setText(HomeTradeURLs[1]);
    txtHTname->setText(HomeTradeNames[1]);
    navigate(webHomeTrade, HomeTradeURLs[1]);

    // 3: time-out as stored.
    txtTimeout->setText(Get_Timeout());

    // 5: price list and output.
    cmbMarket->addItems({u("全部"), u("1部"), u("2部/ﾏｻﾞｰｽ"), u("ﾅｽﾀﾞｯｸ"), u("店頭")});
    cmbMarket->setCurrentIndex(PriceList >= 0 && PriceList < 5 ? PriceList : -1);
    txtExcelDir->setText(ExcelSetting.Directory);
    const auto items = excelItemsInForce();
    // Only a switch of exactly 1 checks its box.
    for (int i = 0; i < 13; ++i)
        chkItem[size_t(i)]->setChecked(items[size_t(i)] == 1);
    chkShellExcel->setChecked(ExcelSetting.Shell == 1);

    // 6: chart colours.
    select(optKitei, ChartSetting.Cstyle);
    // A Cstyle outside 0 to 4 shows the user's colours with fraUser enabled and no style button
    // checked.
    if (ChartSetting.Cstyle >= 0 && ChartSetting.Cstyle <= 4)
        optKitei_Click(ChartSetting.Cstyle);
    else
        optKitei_Click(3);

    // 7: chart start values.
    select(optDayYear, DayYear);
    // Running Form_Load again would add the other lists' items a second time; only cmbKikan is
    // cleared first.
    cmbKikan->clear();
    for (int days : kChartPeriods)
        cmbKikan->addItem(QString::number(days));
    cmbKikan->setCurrentIndex(ChartSetting.initKikan >= 0 && ChartSetting.initKikan < 12 ? ChartSetting.initKikan : -1);
    Set_SubChartList(cmbTec);
    // The index must fall within the list that Set_SubChartList built; otherwise nothing is
    // selected.
    cmbTec->setCurrentIndex(ChartSetting.initSub >= 0 && ChartSetting.initSub < cmbTec->count() ? ChartSetting.initSub
                                                                                                  : -1);

    // 8: day-trade values.
    setBackColour(picDayTail, DayTail);
    txtDbaff->setText(QString::number(DBuff));
    txtDup->setText(QString::number(DUp));
    txtDdown->setText(QString::number(DDown));
    txtDstock->setText(QString::number(DStock));
    m_loading = false;
}

void frmOption::cmdOK_Click()
{
    // The home page and the home-trade slots are saved without a check and do not count toward ok.
    Save_Home(txtHome->text(), txtName->text());
    // Every page is saved, whatever the pages before it answered.
    bool ok = true;
    // Save_X() comes before && so every page's save runs; with ok first, the first refusal would
    // skip the pages after it.
    ok = Save_BoardStyle() && ok;
    ok = Save_UpdateTime() && ok;
    Save_HomeTrade(HomeTradeURLs, HomeTradeNames);
    ok = Save_PriceList() && ok;
    ok = Save_ChartStyle() && ok;
    ok = Save_ChartInit() && ok;
    ok = Save_DayTrade() && ok;
    // On a refusal the dialog stays open, and the pages that passed are already written and stay
    // so. Each refusal shows its message, and the last refused box is the last one given the
    // focus.
    if (ok)
        accept();
}

void frmOption::cmdUpdate_Click()
{
    // Saves only the page of the current tab and leaves the dialog open; a refused page shows its
    // message and writes nothing.
    switch (TabStrip1->tabData(TabStrip1->currentIndex()).toInt()) {
    case 1: Save_Home(txtHome->text(), txtName->text()); break;
    case 2: Save_BoardStyle(); break;
    case 3: Save_UpdateTime(); break;
    case 4: Save_HomeTrade(HomeTradeURLs, HomeTradeNames); break;
    case 5: Save_PriceList(); break;
    case 6: Save_ChartStyle(); break;
    case 7: Save_ChartInit(); break;
    case 8: Save_DayTrade(); break;
    default: break;
    }
}

bool frmOption::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtHome && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return in txtHome previews the address and is consumed, so the event goes no further to
        // the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtHome_Enter();
            return true;
        }
    }
    // The filtered boxes are txtHome, the four colour boxes and the two interval boxes; txtHome
    // matches neither branch below, so leaving it checks nothing.
    if (event->type() == QEvent::FocusOut && !m_loading) {
        auto *box = qobject_cast<QLineEdit *>(watched);
        // Checked once the focus has moved: a message box opened inside the
        // focus change would leave the clicked button half pressed.
        if (box && box->isEnabled()) {
            // The guard turns null if the box is destroyed before the deferred call runs.
            QPointer<QLineEdit> guard(box);
            QTimer::singleShot(0, this, [this, guard] {
                // Skipped when the dialog has been hidden in the meantime, as after キャンセル, or when
                // the focus has come back to the box.
                if (!guard || !isVisible() || guard->hasFocus())
                    return;
                if (guard == txtPriceTime || guard == txtDowTime)
                    intervalLeft(guard);
                else if (guard == txtForeColor || guard == txtBackColor || guard == txtBForeColor
                         || guard == txtBBackColor)
                    colourBoxLeft(guard);
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmOption::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres the dialog on the primary screen's free area each time it is shown: with a 1920
        // × 1040 area and a 600 × 500 dialog, it moves to 660, 270.
        move(area.center() - rect().center());
    }
}
