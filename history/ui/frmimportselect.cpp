/*
 * Dialog that fetches the day's stock prices from one of three sources, chosen by radio button,
 * and stores them. cmdImport_Click works out the registration date through GetTourokuYMD and then
 * hands the run to one of two methods. runPortal drives m_import through callbacks set in the
 * constructor; runPublisher walks the publisher's markets with a clsList. Every page is read
 * through the one NetFetch IntStock, which cmdCancel_Click can stop. A close or reject asked for
 * while m_running is set is held in m_closePending and carried out when the run ends.
 */
#include "frmimportselect.h"

#include "baspublic.h"
#include "clock.h"
#include "clslist.h"
#include "clsyahoo.h"
#include "database.h"
#include "forms.h"
#include "importpage.h"
#include "kabudb.h"
#include "mdiworkspace.h"
#include "msgbox.h"
#include "netfetch.h"
#include "registrationdate.h"
#include "settingsvalues.h"
#include "titlebar.h"
#include "twips.h"
#include "vbfont.h"
#include "usermsgbox.h"
#include "vbruntime.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using namespace PriceListUpdate;

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

// Row headings shared by every panel, in the order of the four values that buildPanel is given.
const char *const kHeadings[] = {"取込銘柄", "推定取込時間", "取込可能時間", "その他取込項目"};

} // namespace

frmImportSelect::frmImportSelect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportSelect"));
    Forms::load(this);
    setWindowTitle(QStringLiteral("株価取込"));
    TitleBar::design(this, TitleBar::closeOnly);
    setModal(true);
    setFixedSize(Twips::toPixels(8955), Twips::toPixels(5670));

    IntStock = new NetFetch(this);
    IntStock->setObjectName(QStringLiteral("IntStock"));

    Frame1 = new QGroupBox(QStringLiteral("本日株価取込先"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(60, 120, 8835, 4995));

    const QString markets = QStringLiteral("東証1部/東証2部/東証マザース/大証1部/大証2部/大証ナスダック/名証1部/名証2部/店頭");
    const QString hours = QStringLiteral("午後4時30分～翌日の午前8時30分");
    // Panels are placed by top, not by index: index 0 at the top, index 2 in the middle and index
    // 1 at the bottom, while the run chooses its path by index.
    buildPanel(0, 240, QStringLiteral("Yahooファイナンス"),
               {markets, QStringLiteral("2分～20分(オプションのバッファ数を40くらいにすると早くなります)"), hours,
                QStringLiteral("PER/PBRや時価総額等の各種指標")});
    buildPanel(2, 1860, QStringLiteral("Infoseek株価"),
               {markets,
                QStringLiteral("5分～40分(Yahooファイナンスに障害が発生した場合のバックアップとして使用してください)"),
                hours, QStringLiteral("特別な取込項目はありません。ただし、確実に株価を安定して取り込めます")});
    buildPanel(1, 3420, QStringLiteral("東洋経済新報社"),
               {QStringLiteral("東証1部/東証2部/東証マザース/大証1部/大証2部/大証ナスダック/店頭"),
                QStringLiteral("10分～60分(株価データの信頼性は高いですが、サーバが不安定です)"), hours,
                QStringLiteral("年初来高値/年初来安値")});
    optSite[0]->setChecked(true);

    picPrg = new QFrame(this);
    picPrg->setObjectName(QStringLiteral("picPrg"));
    picPrg->setFrameShape(QFrame::StyledPanel);
    picPrg->setGeometry(twipsRect(120, 5220, 5955, 375));
    prgImport = new QProgressBar(picPrg);
    prgImport->setObjectName(QStringLiteral("prgImport"));
    prgImport->setGeometry(QRect(QPoint(Twips::toPixels(30), Twips::toPixels(30)),
                                 QSize(Twips::toPixels(5895), Twips::toPixels(315))));
    prgImport->setTextVisible(false);
    // The progress frame and the cancel button stay hidden until runPortal shows them.
    picPrg->hide();

    cmdCancel = new QPushButton(QStringLiteral("取込中止"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twipsRect(6180, 5220, 1215, 375));
    cmdCancel->setAutoDefault(false);
    cmdCancel->hide();
    cmdImport = new QPushButton(QStringLiteral("取込実行"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setGeometry(twipsRect(7560, 5220, 1215, 375));
    cmdImport->setAutoDefault(false);
    connect(cmdImport, &QPushButton::clicked, this, &frmImportSelect::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportSelect::cmdCancel_Click);

    // Only optSite[2] selects Infoseek; any other choice gives Yahoo here, though cmdImport_Click
    // sends index 1 to runPublisher instead.
    m_import.site = [this] {
        return optSite[2]->isChecked() ? PortalImport::Infoseek : PortalImport::Yahoo;
    };
    m_import.fetchPage = [this](const QString &address, bool *ok) { return GetHtmlText(address, ok); };
    m_import.status = [this](const QString &text) { setStatus(text); };
    m_import.progressRange = [this](qint32 maximum) {
        prgImport->setRange(0, maximum);
        prgImport->setValue(0);
    };
    m_import.progressValue = [this](qint32 value) { prgImport->setValue(value); };
}

frmImportSelect::~frmImportSelect()
{
    Forms::unload(this);
}

// Places the radio button at top and a gray panel 300 twips below it, holding four rows 240 twips
// apart. Labels are numbered index * 4 + row, so panel 2's last row is Label1_11 and Label2_11; a
// missing value gives an empty label.
void frmImportSelect::buildPanel(int index, int top, const QString &option, const QStringList &values)
{
    optSite[index] = new QRadioButton(option, Frame1);
    optSite[index]->setObjectName(QStringLiteral("optSite_%1").arg(index));
    optSite[index]->setGeometry(twipsRect(180, top, 4000, 300));

    auto *panel = new QFrame(Frame1);
    Picture1[index] = panel;
    panel->setObjectName(QStringLiteral("Picture1_%1").arg(index));
    panel->setGeometry(twipsRect(120, top + 300, 8595, 1215));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    panel->setPalette(pal);
    for (int row = 0; row < 4; ++row) {
        auto *heading = new QLabel(QString::fromUtf8(kHeadings[row]), panel);
        heading->setObjectName(QStringLiteral("Label1_%1").arg(index * 4 + row));
        heading->setGeometry(twipsRect(120, 120 + row * 240, 1260, 240));
        heading->setStyleSheet(QStringLiteral("color: #ffff00;"));
        auto *value = new QLabel(values.value(row), panel);
        value->setObjectName(QStringLiteral("Label2_%1").arg(index * 4 + row));
        value->setGeometry(twipsRect(1380, 120 + row * 240, 8595 - 1380 - 60, 240));
        value->setStyleSheet(QStringLiteral("color: #ffffff;"));
        VbFont::fitText(value);
    }
}

void frmImportSelect::setStatus(const QString &text)
{
    // Status text goes to panel 3 of the main frame and is dropped when no frame exists.
    if (MdiWorkspace *frame = MdiWorkspace::existing())
        frame->setPanelText(3, text);
}

QString frmImportSelect::GetHtmlText(const QString &address, bool *ok)
{
    return ImportPage::read(*IntStock, address, ok);
}

QString frmImportSelect::GetTourokuYMD()
{
    const QDate today = Clock::today();
    // A quote page for the two index codes; unless its first code is one of them, the clock's rule
    // or the user decides.
    const QString page = GetHtmlText(batchQuoteAddress({QStringLiteral("998407"), QStringLiteral("998405")}));
    // A single slot, which SetStockValues fills from the page at index 0.
    m_import.stocks = QList<StockValue>(1);
    clsYahoo yahoo;
    qint32 position = 1;
    const QString code = Vb::Trim(yahoo.GetScode(page, position));
    if (code == QLatin1String("998405.T") || code == QLatin1String("998407.O")) {
        qint32 previous = 0;
        float ritu = 0;
        ShihyouValue shihyou;
        yahoo.SetStockValues(page, code, position, 0, m_import.stocks, previous, ritu, shihyou);
        // The quote's month/day time, placed in the year it belongs to.
        m_ymd = RegistrationDate::fromIndexTime(m_import.stocks.at(0).WebTime, today);
        return RegistrationDate::text(m_ymd);
    }
    if (const auto byClock = RegistrationDate::fromClock(Clock::now())) {
        m_ymd = *byClock;
        return RegistrationDate::text(m_ymd);
    }
    // At the weekend the last close is the user's to give.
    for (;;) {
        QInputDialog box(this);
        box.setObjectName(QStringLiteral("InputBox"));
        box.setWindowTitle(QStringLiteral("登録日入力"));
        box.setLabelText(QStringLiteral("登録日付を入力してください。(直近の大引け、但し場中の取得は不可)"));
        box.setTextValue(QString());
        // An arrow shows over the run's wait cursor while the box waits for input.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const bool ok = box.exec() == QDialog::Accepted;
        QApplication::restoreOverrideCursor();
        const QString answer = box.textValue();
        if (!ok || IsSpace(answer))
            return QString();
        if (const auto d = RegistrationDate::parse(answer, today)) {
            m_ymd = *d;
            // The typed text is returned as it stands, while m_ymd holds the parsed date that the
            // run uses.
            return answer;
        }
        userMsgBox(QStringLiteral("日付が不正です。再度入力してください。"), 16, QString());
    }
}

void frmImportSelect::cmdCancel_Click()
{
    // The flag is cleared again when the next run starts.
    m_import.cancel = true;
    // A download that stalls would hold the run until its time-out: it is
    // given up now, and the run stops after this batch.
    if (IntStock->stillExecuting())
        IntStock->cancel();
}

void frmImportSelect::cmdImport_Click()
{
    // A second click while a download waits starts nothing.
    if (m_running)
        return;
    // Only the answer 7 turns back.
    if (userMsgBox(QStringLiteral("株価取込を実行します。よろしいですか？"), 36, QString()) == 7)
        return;
    m_running = true;
    // Held for the whole run and released before a held close is carried out.
    std::unique_ptr<MdiWorkspace::RunningLoop> keepFrame;
    if (MdiWorkspace *frame = MdiWorkspace::existing())
        keepFrame = std::make_unique<MdiWorkspace::RunningLoop>(frame);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_import.cancel = false;

    setStatus(QStringLiteral("登録年月日を取得しています。"));
    const QString ymd = GetTourokuYMD();
    bool failed = false;
    if (!ymd.isEmpty()) {
        // The slot that GetTourokuYMD filled is emptied before the chosen run loads its own
        // stocks.
        m_import.stocks.clear();
        m_import.registrationDate = m_ymd;
        // Only a closed database sets failed.
        if (!KabuDBIsOpen()) {
            failed = true;
        } else if (optSite[0]->isChecked() || optSite[2]->isChecked()) {
            runPortal();
        } else if (optSite[1]->isChecked()) {
            runPublisher();
        }
    }

    setStatus(QString());
    QApplication::restoreOverrideCursor();
    if (failed)
        userMsgBox(QStringLiteral("株価の取込に失敗しました。時間を置いてから再度実行してください。"), 48, QString());
    m_running = false;
    keepFrame.reset();
    // m_running is already false, so this close passes closeEvent and goes through.
    if (m_closePending) {
        m_closePending = false;
        close();
    }
}

void frmImportSelect::runPortal()
{
    setStatus(QStringLiteral("銘柄情報を読み込んでいます。"));
    m_import.LoadStockList(KabuDB());
    picPrg->show();
    cmdCancel->show();
    // Taken before the fetch, so a run that passes midnight still copies under the day it began.
    const QDate fetchDay = Clock::today();
    m_import.UpdateAll(KabuDB());

    // The database would not take the quotes: nothing is copied, and the
    // user is told once, with why.
    if (m_import.stopped()) {
        setStatus(QString());
        userMsgBox(m_import.stopMessage(), 16, QString());
    } else {
        setStatus(QStringLiteral("取得データをデータベースに格納しています。"));
        QString summary;
        // Any failure left recorded on the database is cleared before the copy.
        Database::clearFailure(KabuDB());
        const bool copied = m_import.CopyPriceList(KabuDB(), fetchDay, &summary);
        // The storing is over while its outcome is shown.
        setStatus(QString());
        if (copied) {
            // The summary's box changes its style when m_import.missing holds any stock.
            userMsgBox(summary, m_import.missing.isEmpty() ? 64 : 48, QString());
        } else {
            // Held by the other program, or a full disk: the user is told which.
            const Database::Failure why = m_import.copyFailure;
            // The cause is added only when a failure was recorded and it is not a refusal.
            Vb::MsgBox(QStringLiteral("株価のコピーに失敗しました。")
                           + (why.any() && !why.refused() ? QStringLiteral("\r\n") + Database::failureText(why)
                                                          : QString()),
                       16, QString(), this);
        }
    }

    // Both outcomes end here, hiding the progress controls and emptying the stock list.
    picPrg->hide();
    cmdCancel->hide();
    setStatus(QString());
    m_import.stocks.clear();
}

bool frmImportSelect::runPublisher()
{
    clsList list;
    list.status = [this](const QString &text) { setStatus(text); };
    list.fetchPage = [this](const QString &address, bool *ok) { return ImportPage::read(*IntStock, address, ok); };
    const QList<PublisherMarket> &markets = publisherMarkets();
    using TableRoutine = void (clsList::*)();
    // One routine per market, matched by index, so the markets may not outnumber these seven
    // entries; market 0 keeps the list's initial settings, without a call to Init_URL.
    const TableRoutine routines[] = {nullptr,
                                     &clsList::SetDefault2,
                                     &clsList::SetDefaultO1,
                                     &clsList::SetDefaultO2,
                                     &clsList::SetDefaultT,
                                     &clsList::SetDefaultTM,
                                     &clsList::SetDefaultNas};
    QList<int> counts;
    for (int k = 0; k < markets.size(); ++k) {
        if (routines[k]) {
            (list.*routines[k])();
            list.Init_URL();
        }
        if (list.Import_Stock()) {
            // Rows are saved under the market's code and the registration date held in m_ymd.
            const ListSaveResult saved = SaveListData(KabuDB(), list, QString::fromLatin1(markets.at(k).code), m_ymd);
            // The database would not take the rows (held by the other
            // program, a full disk): the run ends with one message; the
            // markets stored before stay.
            if (saved.stopped.any()) {
                setStatus(QString());
                userMsgBox(QStringLiteral("株価取込を中止しました。%1の株価を保存できませんでした"
                                          "（それより後の市場は取り込んでいません）。\r\n")
                                   .arg(QString::fromUtf8(markets.at(k).label))
                               + Database::failureText(saved.stopped),
                           16, QString());
                return false;
            }
            // Rows that could not be stored make the market's result a failure,
            // whatever else was stored.
            counts << (saved.failed > 0 ? -1 : saved.stored);
            continue;
        }
        counts << -1;
        // The market's pages are no longer being fetched while it is asked about.
        setStatus(QString());
        // Every market but the last asks whether to go on, and the answer 7 ends the run with no
        // summary; the last one only warns.
        if (k + 1 < markets.size()) {
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            const qint32 answer = userMsgBox(QString::fromUtf8(markets.at(k).question), 52, QString());
            QApplication::restoreOverrideCursor();
            if (answer == 7)
                return false;
        } else {
            userMsgBox(QStringLiteral("ナスダックの株価取得に失敗しました。"), 48, QString());
        }
    }
    setStatus(QString());
    // The summary gets one count per market reached, in market order.
    userMsgBox(publisherSummary(counts), 64, QString());
    m_import.stocks.clear();
    return true;
}

void frmImportSelect::closeEvent(QCloseEvent *event)
{
    // The run still uses the dialog: it closes when the run has ended.
    if (m_running) {
        m_closePending = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape and any other reject call are held back the same way as a close.
void frmImportSelect::reject()
{
    if (m_running) {
        m_closePending = true;
        return;
    }
    QDialog::reject();
}
