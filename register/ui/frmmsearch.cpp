/*
 * Runs the stock search dialog. The constructor lays out the criteria, the result list and the
 * opener buttons, and fills the industry drop-down. Run_Search queries the register and keeps each
 * hit in m_hits. The three opener buttons turn the selected line back into its hit, open a board,
 * page or chart, and close the dialog. m_hits and the list's lines are kept in the same order, so
 * a line's row is its hit's index.
 */
#include "frmmsearch.h"

#include "forms.h"
#include "kabudb.h"
#include "mdiworkspace.h"
#include "msgbox.h"
#include "registeropeners.h"
#include "registerwidgets.h"
#include "twips.h"
#include "vbfont.h"
#include "usermsgbox.h"
#include "windowslots.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace RegisterWidgets;

frmMSearch::frmMSearch(QWidget *parent)
    : QDialog(parent)
{
    setUpDialog(this, "frmMSearch", QStringLiteral("銘柄の検索"), 5310, 3585);

    Label2 = label(this, "Label2", QStringLiteral("業種(&G)"), 420, 120, 1695, 255);
    comGyou = dropDown(this, "comGyou", 2160, 60, 2775, 300);
    Label2->setBuddy(comGyou);
    Label3 = label(this, "Label3", QStringLiteral("キーワード(&K)"), 420, 480, 1695, 255);
    txtName = edit(this, "txtName", 2160, 420, 2775, 270);
    Label3->setBuddy(txtName);
    Label5 = label(this, "Label5", QStringLiteral("銘柄コード（何桁でもOK）(&M)"), 420, 840, 2475, 255);
    txtSCode = edit(this, "txtSCode", 4140, 780, 795, 270, 4);
    Label5->setBuddy(txtSCode);
    cmdSearch = button(this, "cmdSearch", QStringLiteral("検索実行"), 1980, 1260, 1455, 315);
    cmdSearch->setDefault(true);
    lstDetail = new QListWidget(this);
    lstDetail->setObjectName(QStringLiteral("lstDetail"));
    lstDetail->setGeometry(TwipsRect::toPixels(0, 1680, 5295, 1500));
    cmdBord = button(this, "cmdBord", QStringLiteral("株価ﾎﾞｰﾄﾞ(&P)"), 60, 3240, 1275, 315);
    cmdPage = button(this, "cmdPage", QStringLiteral("ﾎｰﾑﾍﾟｰｼﾞ(&P)"), 1380, 3240, 1275, 315);
    Command1 = button(this, "Command1", QStringLiteral("ﾁｬｰﾄ(&C)"), 2700, 3240, 1275, 315);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("ｷｬﾝｾﾙ"), 4020, 3240, 1275, 315);

    connect(cmdSearch, &QPushButton::clicked, this, &frmMSearch::Run_Search);
    connect(cmdBord, &QPushButton::clicked, this, &frmMSearch::cmdBord_Click);
    connect(cmdPage, &QPushButton::clicked, this, &frmMSearch::cmdPage_Click);
    connect(Command1, &QPushButton::clicked, this, &frmMSearch::Command1_Click);
    // Cancel only rejects; no selection value is touched.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Gyou();
}

frmMSearch::~frmMSearch()
{
    Forms::unload(this);
}

void frmMSearch::showModal()
{
    // The dialog lives on the stack under the workspace; exec blocks, and returning destroys it,
    // which runs Forms::unload.
    frmMSearch search(MdiWorkspace::existing());
    search.exec();
}

void frmMSearch::Set_Gyou()
{
    // An empty entry first, so that an industry's index is its number.
    comGyou->addItem(QString());
    const QStringList names = StockMaster::industries(KabuDB());
    // With no industries the error is shown and only the empty entry remains, so every search
    // passes 0 for the industry.
    if (names.isEmpty()) {
        Vb::SystemError(QStringLiteral("Set_Gyou"), this);
        return;
    }
    comGyou->addItems(names);
    // No entry is current at first; Run_Search treats -1 the same as the empty entry.
    comGyou->setCurrentIndex(-1);
}

void frmMSearch::Run_Search()
{
    const int index = comGyou->currentIndex();
    QVector<StockPick> hits;
    // Index 0 (the empty entry) and -1 both pass 0, the value the picker also uses for every
    // industry; the keyword and code boxes pass as typed. A failed search shows the error and
    // leaves the list and the hits as they were.
    if (!StockMaster::search(KabuDB(), index > 0 ? index : 0, txtName->text(), txtSCode->text(), &hits)) {
        Vb::SystemError(QStringLiteral("Run_Search"), this);
        return;
    }
    // The list is cleared only after a search succeeds, and lines are added in m_hits order so
    // that each row finds its hit.
    lstDetail->clear();
    m_hits = hits;
    for (const StockPick &p : std::as_const(m_hits))
        lstDetail->addItem(p.code + QStringLiteral("  ") + p.name.toString());
}

std::optional<StockPick> frmMSearch::selected(const QString &message)
{
    QListWidgetItem *line = lstDetail->currentItem();
    if (!line || !line->isSelected()) {
        userMsgBox(message, 48, QString());
        return std::nullopt;
    }
    // The line's hit carries its code and name whole: the line's text cut
    // at four characters would name another stock (9999 for an older
    // register's 99990). A copy, as the openers wait for pages while a
    // search may refill the list.
    const int index = lstDetail->row(line);
    // A row with no matching hit yields nothing and shows no message.
    if (index < 0 || index >= m_hits.size())
        return std::nullopt;
    return m_hits.at(index);
}

void frmMSearch::cmdBord_Click()
{
    const std::optional<StockPick> p = selected(QStringLiteral("株価ボードを表示する銘柄を選択してください。"));
    if (!p)
        return;
    // FormCount is raised before each opener and passed to it with the hit's name, code, address,
    // targets, exchange and market.
    FormCount += 1;
    RegisterOpeners::priceBoard(FormCount, p->name.toString(), p->code, p->url.toString(), p->height, p->low, p->plase,
                                p->market);
    accept();
}

void frmMSearch::cmdPage_Click()
{
    const std::optional<StockPick> p = selected(QStringLiteral("ホームページを表示する銘柄を選択してください。"));
    if (!p)
        return;
    // The page opener gets the raised FormCount but only the name, code and address.
    FormCount += 1;
    RegisterOpeners::homePage(FormCount, p->name.toString(), p->code, p->url.toString());
    accept();
}

void frmMSearch::Command1_Click()
{
    const std::optional<StockPick> p = selected(QStringLiteral("チャートを表示する銘柄を選択してください。"));
    if (!p)
        return;
    // The dialog is hidden before the chart opens, and accepted once the opener returns.
    hide();
    RegisterOpeners::chart(p->code, p->name.toString());
    accept();
}
