/*
 * Builds the stock record editor's controls at fixed twip positions, fills them from the record
 * named by EditSCode, and on OK checks the entries in window order before handing the whole dialog
 * to clsDatabase::SaveStock. Form_Load fills the industry list before Show_Data runs, so Show_Data
 * can select the record's industry by index. Show_Data keeps the code it opened in m_openedCode,
 * and codeToSave uses it to keep that record under its exact code. cmdOK_Click writes the checked
 * code and name back into their boxes, because SaveStock reads its values from the widgets and not
 * from arguments.
 */
#include "frmsaveurl.h"

#include "baspublic.h"
#include "clsdatabase.h"
#include "clsformoperate.h"
#include "forms.h"
#include "kabudb.h"
#include "mdiworkspace.h"
#include "msgbox.h"
#include "registervalues.h"
#include "quotedexcerpt.h"
#include "registerwidgets.h"
#include "stockcode.h"
#include "stockmaster.h"
#include "stockname.h"
#include "twips.h"
#include "vbfont.h"
#include "usermsgbox.h"
#include "vbruntime.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace RegisterWidgets;

// Every control is a child of the dialog or of one of its four group boxes, so Qt deletes them
// with the dialog. The constructor ends in Form_Load, so a newly built editor already shows
// EditSCode's record or a blank one.
frmSaveURL::frmSaveURL(QWidget *parent)
    : QDialog(parent)
{
    setUpDialog(this, "frmSaveURL", QStringLiteral("登録データ"), 7140, 4920);

    Label1 = label(this, "Label1", QStringLiteral("証券コード４桁"), 180, 180, 1170, 255);
    // The code box takes four characters; Show_Data widens it only when a stored code is longer.
    txtSCode = edit(this, "txtSCode", 1380, 120, 735, 255, 4);
    Label2 = label(this, "Label2", QStringLiteral("会社名"), 720, 540, 630, 255);
    txtName = edit(this, "txtName", 1380, 480, 5655, 255, 50);
    Label3 = label(this, "Label3", QStringLiteral("URL"), 900, 900, 450, 255);
    txtURL = edit(this, "txtURL", 1380, 840, 5655, 255, 255);
    Label4 = label(this, "Label4", QStringLiteral("業種"), 3960, 180, 400, 255);
    comGyou = dropDown(this, "comGyou", 4380, 120, 2655, 300);

    Frame1 = frame(this, "Frame1", QStringLiteral("上場取引所"), 180, 1260, 3795, 1575);
    chkToukyo = check(Frame1, "chkToukyo", QStringLiteral("東京"), 180, 300, 1500);
    chkOsaka = check(Frame1, "chkOsaka", QStringLiteral("大阪"), 180, 600, 1500);
    chkNagoya = check(Frame1, "chkNagoya", QStringLiteral("名古屋"), 180, 900, 1500);
    chkSapporo = check(Frame1, "chkSapporo", QStringLiteral("札幌"), 180, 1200, 1500);
    chkNiigata = check(Frame1, "chkNiigata", QStringLiteral("新潟"), 2040, 300, 1500);
    chkKyoto = check(Frame1, "chkKyoto", QStringLiteral("京都"), 2040, 600, 1500);
    chkHiroshima = check(Frame1, "chkHiroshima", QStringLiteral("広島"), 2040, 900, 1500);
    chkFukuoka = check(Frame1, "chkFukuoka", QStringLiteral("福岡"), 2040, 1200, 1500);

    fraShizyou = frame(this, "fraShizyou", QStringLiteral("市場"), 4260, 1260, 2655, 1575);
    const QString markets[] = {QStringLiteral("1部"), QStringLiteral("2部/マザース"), QStringLiteral("ナスダック"),
                               QStringLiteral("店頭")};
    // The four options share the name Option1 and get indexes 0 to 3, so a position in this array
    // is the market number that Show_Data selects through r->market.
    for (int i = 0; i < 4; ++i)
        Option1[i] = option(fraShizyou, "Option1", i, markets[i], 180, 240 + 300 * i, 2300);

    Frame2 = frame(this, "Frame2", QStringLiteral("日経指標採用"), 180, 2940, 6735, 555);
    chkDow225 = check(Frame2, "chkDow225", QStringLiteral("日経225"), 180, 240, 1800);
    chkDow300 = check(Frame2, "chkDow300", QStringLiteral("日経300"), 2340, 240, 1800);
    chkDow500 = check(Frame2, "chkDow500", QStringLiteral("日経500"), 4260, 240, 1800);

    Frame3 = frame(this, "Frame3", QStringLiteral("目標株価"), 180, 3600, 6735, 615);
    Label5[0] = label(Frame3, "Label5", QStringLiteral("目標高値"), 660, 300);
    // The two labels and the two target boxes share a name in pairs, so the Index property tells
    // them apart: 0 is the high target, 1 the low.
    Label5[0]->setProperty("Index", 0);
    txtTarget[0] = edit(Frame3, "txtTarget", 1680, 240, 1215, 270, 8);
    txtTarget[0]->setProperty("Index", 0);
    Label5[1] = label(Frame3, "Label5", QStringLiteral("目標安値"), 3780, 300);
    Label5[1]->setProperty("Index", 1);
    txtTarget[1] = edit(Frame3, "txtTarget", 4800, 240, 1215, 270, 8);
    txtTarget[1]->setProperty("Index", 1);

    chkChace = check(this, "chkChace", QStringLiteral("追跡銘柄に設定する"), 1380, 4380, 2800);
    cmdOK = button(this, "cmdOK", QStringLiteral("OK"), 4380, 4380, 1215, 375);
    // button() turns autoDefault off on every button, so Enter always reaches OK rather than
    // whichever button has focus.
    cmdOK->setDefault(true);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("キャンセル"), 5760, 4380, 1215, 375);

    connect(cmdOK, &QPushButton::clicked, this, &frmSaveURL::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

frmSaveURL::~frmSaveURL()
{
    Forms::unload(this);
}

void frmSaveURL::showModal()
{
    // exec() blocks until OK accepts or Cancel rejects; the editor is destroyed on return, and its
    // destructor unloads it from Forms.
    frmSaveURL editor(MdiWorkspace::existing());
    editor.exec();
}

void frmSaveURL::Form_Load()
{
    // The industry list must be filled before Show_Data picks an entry by index. A new record
    // starts with the first market, 1部, checked, because OK refuses a record with no market.
    clsFormOperate().Set_Gyou(comGyou);
    if (!EditSCode.isEmpty())
        Show_Data();
    else
        Option1[0]->setChecked(true);
}

void frmSaveURL::Show_Data()
{
    bool complete = true;
    // complete reports whether the company row was found; when no record comes back at all, the
    // boxes stay as constructed.
    const std::optional<StockRecord> r = StockMaster::load(KabuDB(), EditSCode, &complete);
    if (!r)
        return;
    // The box holds four characters; a longer code of an older database is
    // shown whole, so that the record is saved under it and no other.
    m_openedCode = r->code;
    if (r->code.size() > txtSCode->maxLength())
        txtSCode->setMaxLength(int(r->code.size()));
    txtSCode->setText(r->code);
    txtName->setText(r->name);
    txtURL->setText(r->url);
    txtURL->setCursorPosition(0);
    chkChace->setChecked(r->chace);
    if (!complete) {
        // A registered code without its company row: what is there is shown.
        Vb::SystemError(QStringLiteral("Show_Data"), this);
        return;
    }
    // An index past the end of the list leaves no industry selected, so OK asks for one rather
    // than saving the wrong industry; with 33 entries, an index of 33 clears the selection.
    comGyou->setCurrentIndex(r->gyouIndex < comGyou->count() ? r->gyouIndex : -1);
    // The array runs in the order of r->exchanges, Tokyo first and Fukuoka last, the same order as
    // the array in cmdOK_Click.
    QCheckBox *exchanges[] = {chkToukyo, chkOsaka, chkNagoya, chkSapporo, chkNiigata, chkKyoto, chkHiroshima, chkFukuoka};
    for (int i = 0; i < 8; ++i)
        exchanges[i]->setChecked(r->exchanges[i]);
    // A negative market leaves every option unchecked.
    if (r->market >= 0)
        Option1[r->market]->setChecked(true);
    chkDow225->setChecked(r->dow[0]);
    chkDow300->setChecked(r->dow[1]);
    chkDow500->setChecked(r->dow[2]);
    txtTarget[0]->setText(r->targetHigh.toString());
    txtTarget[1]->setText(r->targetLow.toString());
}

// The first failed check shows its message and returns, leaving the dialog open with nothing
// saved; the checks run in the order code, name, URL, industry, exchanges, market, targets.
void frmSaveURL::cmdOK_Click()
{
    const QString program = QCoreApplication::applicationName();
    auto stop = [&](const QString &text) { userMsgBox(text, 16, program); };
    // A blank code gets its own message before codeToSave is asked, because an empty result from
    // codeToSave is reported as a refused code.
    if (IsSpace(txtSCode->text()))
        return stop(QStringLiteral("銘柄コードが入力されていません。"));
    const QString code = codeToSave();
    // An empty result means the trimmed text is not the opened code, not a registered code and not
    // a valid new code; the message quotes an excerpt of what was typed.
    if (code.isEmpty())
        return stop(QStringLiteral("「%1」は").arg(quotedExcerpt(Vb::Trim(txtSCode->text()))) + StockCode::newCodeRefusal());
    if (IsSpace(txtName->text()))
        return stop(QStringLiteral("会社名が入力されていません。"));
    // The name is put into its stored form first, and both the refusal check and the save use that
    // form, so the name that is checked is the name that is saved.
    const QString name = StockName::stored(txtName->text());
    if (const QString why = StockName::refusal(name); !why.isEmpty())
        return stop(QStringLiteral("会社名「%1」は").arg(quotedExcerpt(name)) + why);
    if (IsSpace(txtURL->text()))
        return stop(QStringLiteral("URLが入力されていません。"));
    if (comGyou->currentIndex() == -1)
        return stop(QStringLiteral("業種が選択されていません。"));
    const QCheckBox *exchanges[] = {chkToukyo, chkOsaka, chkNagoya, chkSapporo, chkNiigata, chkKyoto, chkHiroshima, chkFukuoka};
    bool anyExchange = false;
    for (const QCheckBox *c : exchanges)
        anyExchange = anyExchange || c->isChecked();
    // No exchange at all is allowed but marks the stock as delisted, so the user is asked instead
    // of stopped; a reply of 7 leaves the editor open, and any other reply goes on.
    if (!anyExchange) {
        const QString question = QStringLiteral("上場取引所が入力されていません。\r\n"
                                                "取引所が選択されていない場合は上場廃止と認識されます。\r\n"
                                                "よろしいですか？");
        if (userMsgBox(question, 36, QString()) == 7)
            return;
        // Redraws the window at once after the question box closes, before the remaining checks
        // and the save run.
        repaint();
    }
    bool anyMarket = false;
    for (const QRadioButton *o : Option1)
        anyMarket = anyMarket || o->isChecked();
    if (!anyMarket)
        return stop(QStringLiteral("市場が選択されていません。"));
    // A target may be left blank; any other text must be numeric, so "1200" passes and "12OO"
    // stops the save.
    for (QLineEdit *target : txtTarget)
        if (!IsSpace(target->text()) && !Vb::IsNumeric(target->text()))
            return stop(QStringLiteral("目標株価には数値を入力してください。"));
    // SaveStock reads the boxes: they hold the code and the name as stored.
    txtSCode->setText(code);
    txtName->setText(name);
    clsDatabase().SaveStock(this);
    // accept() ends exec() in showModal only after SaveStock has returned.
    accept();
}

QString frmSaveURL::codeToSave() const
{
    const QString typed = Vb::Trim(txtSCode->text());
    // The opened code is kept only when the trimmed box text matches it exactly. Any edit, even a
    // change of case, goes through the register's lookup instead.
    if (!m_openedCode.isEmpty() && typed == m_openedCode)
        return m_openedCode;
    return StockMaster::codeToSave(KabuDB(), typed);
}
