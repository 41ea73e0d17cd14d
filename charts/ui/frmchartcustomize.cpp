/*
 * Builds the dialog that edits the indicator periods: seven pages in a stacked widget, switched by
 * a two-row tab strip. Each page has a black header and one banded row per field that
 * ChartPeriods::page gives, each row with a three-character box named after its field. The boxes
 * are kept in a map by name, so Form_Load fills them from each field's value and savePage gathers
 * their texts in field order. Each tab's tag holds its page number as text, and both page
 * switching and 更新 read that tag rather than the tab's position.
 */
#include "frmchartcustomize.h"
#include "tabstrip.h"

#include "basfunctionui.h"
#include "chartperiods.h"
#include "titlebar.h"
#include "twips.h"
#include "usermsgbox.h"
#include "vbfont.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QAbstractButton>
#include <QLayout>

namespace {

// One row of a page: its caption, the standard value shown beside it and the unit shown after the
// box, all as UTF-8 text.
struct Row
{
    const char *caption;
    const char *standard;
    const char *unit;
};

// Captions of each page's rows, in the order of its boxes.
const Row kRows[7][4] = {
    {{"移動平均線日足－短", "25日", "日"}, {"移動平均線日足－長", "75日", "日"},
     {"移動平均線週足－短", "13週", "週"}, {"移動平均線週足－長", "26週", "週"}},
    {{"日足－%K", "12日", "日"}, {"日足－%D", "3日", "日"}, {"週足－%K", "13日", "日"}, {"週足－%D", "3日", "日"}},
    {{"短期RSI", "10日", "日"}, {"長期RSI", "42日", "日"}},
    {{"サイコロ期間", "25日", "日"}},
    {{"短期RCI", "8日", "日"}, {"長期RCI", "12日", "日"}},
    {{"標準偏差計算日数", "20日", "日"}},
    {{"標準偏差計算日数", "120日", "日"}, {"中心移動平均線", "20日", "日"}},
};
// The tab captions, one per page; the header titles in kTitles differ from them only on the last
// page.
const char *const kTabs[7] = {"移動平均線", "ストキャスティクス", "RSI", "サイコロジカルライン",
                              "RCI", "ポリンジャーバンド", "ポリンジャーバンド固定偏差"};
const char *const kTitles[7] = {"移動平均線", "ストキャスティクス", "RSI", "サイコロジカルライン",
                                "RCI", "ポリンジャーバンド", "ポリンジャー固定偏差"};

// A label placed in twips on its page.
QLabel *pageLabel(QWidget *page, const QString &text, int left, int top, int width, int height)
{
    // Positions and sizes are given in twips and turned into pixels here.
    auto *l = new QLabel(text, page);
    l->setGeometry(TwipsRect::toPixels(left, top, width, height));
    return l;
}

} // namespace

frmChartCustomize::frmChartCustomize(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChartCustomize"));
    setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    setWindowTitle(QStringLiteral("各種チャートの詳細設定"));
    TitleBar::design(this, TitleBar::closeOnly);
    // The designed width is the room inside: the tab strip and the キャンセル
    // button reach 6795 twips, and the right margin matches the left one.
    setFixedSize(TwipsRect::toPixels(QSize(6855, 3465 - 30)));

    // The seven captions take two rows of tabs above the pages.
    TabStrip1 = new TabStrip(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setRows(2);
    TabStrip1->setGeometry(TwipsRect::toPixels(60, 60, 6735, 600));
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("TabStrip1Client"));
    // The pages start at 660 twips, just where the 600-twip tab strip placed at 60 ends.
    pages->setGeometry(TwipsRect::toPixels(120, 660, 6615, 2235));

    for (int p = 0; p < 7; ++p) {
        // The tag is the page index as text; showSelectedPage and cmdUpdate_Click parse it back to
        // find the page.
        TabStrip1->addTab(QString::fromUtf8(kTabs[p]), QString::number(p));
        QWidget *page = new QWidget;
        page->setObjectName(QStringLiteral("picTab%1").arg(p));
        picTab[p] = page;
        // The black band behind the three white column captions drawn next.
        auto *header = pageLabel(page, QString(), 240, 180, 6135, 375);
        header->setStyleSheet(QStringLiteral("background:black"));
        for (const auto &[text, x] : {std::pair{QString::fromUtf8(kTitles[p]), 300},
                                      std::pair{QStringLiteral("Kabrelo標準値"), 2280},
                                      std::pair{QStringLiteral("設定値"), 4980}}) {
            // The page title is the column at 300 and gets 1900 twips of width; the other two
            // captions get 1600.
            QLabel *l = pageLabel(page, text, x, 300 - 60, x == 300 ? 1900 : 1600, 255);
            l->setStyleSheet(QStringLiteral("color:white"));
        }
        // Fields are matched to kRows[p] by position, so a page can show at most four rows.
        const QVector<ChartPeriods::Field> fields = ChartPeriods::page(p);
        for (int k = 0; k < fields.size(); ++k) {
            // Rows stand 360 twips apart: the second row's band is at 900 and its box at 960.
            const int dy = 360 * k;
            QLabel *band = pageLabel(page, QString(), 240, 540 + dy, 6135, 375);
            // Bands alternate pink and cyan, starting with pink on the first row.
            band->setStyleSheet(QStringLiteral("background:%1;border:1px solid black")
                                    .arg(k % 2 == 0 ? QStringLiteral("#FFC0C0") : QStringLiteral("#C0FFFF")));
            QLabel *caption = pageLabel(page, QString::fromUtf8(kRows[p][k].caption), 300, 660 + dy - 60, 1900, 255);
            QLabel *standard = pageLabel(page, QString::fromUtf8(kRows[p][k].standard), 2280, 660 + dy - 60, 1200, 255);
            auto *box = new QLineEdit(page);
            box->setObjectName(QLatin1String(fields[k].box));
            box->setMaxLength(3);
            box->setGeometry(TwipsRect::toPixels(4980, 600 + dy, 495, 270));
            // Every box except txtPolynger_KAve gets the numeric key filter.
            if (qstrcmp(fields[k].box, "txtPolynger_KAve") != 0)
                NumKeyFilter::install(box);
            // Keyed by object name, which is the field's box name that Form_Load and savePage look
            // up.
            boxes.insert(box->objectName(), box);
            pageLabel(page, QString::fromUtf8(kRows[p][k].unit), 5520, 660 + dy - 60, 300, 255);
        }
        pages->addWidget(page);
    }
    TabStrip1->fitCaptions();

    // The three buttons share one top and width. Auto-default is off, so no button becomes the
    // dialog's default by taking focus.
    auto button = [this](const char *name, const QString &text, int x) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setGeometry(TwipsRect::toPixels(x, 3060 - 30, 1395, 315));
        return b;
    };
    cmdUpdate = button("cmdUpdate", QStringLiteral("更新"), 2400);
    cmdOK = button("cmdOK", QStringLiteral("OK"), 3900);
    cmdCancel = button("cmdCancel", QStringLiteral("キャンセル"), 5400);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmChartCustomize::cmdUpdate_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmChartCustomize::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmChartCustomize::cmdCancel_Click);
    connect(TabStrip1, &TabStrip::released, this, &frmChartCustomize::showSelectedPage);
    // Arrow keys change the selected tab without a mouse release, so releases of Left and Right
    // also bring the matching page forward.
    connect(TabStrip1, &TabStrip::keyReleased, this, [this](int key) {
        if (key == Qt::Key_Left || key == Qt::Key_Right)
            showSelectedPage();
    });
    // Runs last, because it looks up every box by name in the map filled above.
    Form_Load();
}

void frmChartCustomize::Form_Load()
{
    pages->setCurrentIndex(0);
    TabStrip1->setCurrentIndex(0);
    for (int p = 0; p < 7; ++p)
        for (const ChartPeriods::Field &f : ChartPeriods::page(p))
            boxes.value(QLatin1String(f.box))->setText(QString::number(*f.value));
}

void frmChartCustomize::showModal(QWidget *parent)
{
    // A fresh dialog on the stack for each call, so the boxes are reloaded from the stored values
    // and the dialog is destroyed when exec returns.
    frmChartCustomize dialog(parent);
    dialog.exec();
}

void frmChartCustomize::showSelectedPage()
{
    bool ok = false;
    // A tag that does not parse, or a number outside 0 to 6, leaves the shown page as it is.
    const int page = TabStrip1->tabTag(TabStrip1->currentIndex()).toInt(&ok);
    if (ok && page >= 0 && page < 7)
        pages->setCurrentIndex(page);
}

bool frmChartCustomize::savePage(int index)
{
    QStringList texts;
    for (const ChartPeriods::Field &f : ChartPeriods::page(index))
        texts << boxes.value(QLatin1String(f.box))->text();
    // The texts are collected in the same order as the page's fields.
    const ChartPeriods::Result r = ChartPeriods::savePage(index, texts);
    if (r.message.isEmpty())
        return true; // saved, or a write that failed ends the page silently
    // A non-empty message means the page was refused; it is shown, and the dialog stays open.
    userMsgBox(r.message, 16, QString(), 0, 0);
    return false;
}

void frmChartCustomize::cmdOK_Click()
{
    // Pages are saved from 0 to 6. The first refusal stops the loop: earlier pages stay saved,
    // later ones are not tried, and the dialog does not close.
    for (int p = 0; p < 7; ++p)
        if (!savePage(p))
            return;
    accept();
}

void frmChartCustomize::cmdUpdate_Click()
{
    bool ok = false;
    const int page = TabStrip1->tabTag(TabStrip1->currentIndex()).toInt(&ok);
    if (ok && page >= 0 && page < 7)
        savePage(page);
}

void frmChartCustomize::cmdCancel_Click()
{
    reject();
}
