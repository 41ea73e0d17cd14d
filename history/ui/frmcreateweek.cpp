/*
 * Dialog that asks for a span of days and has a WeekBuilder build weekly bars over it. The
 * constructor lays out two stacked pages and widens the date boxes to fit their text. It then
 * wires the builder's error and progress callbacks and loads the stored span to prefill the boxes.
 * cmdCreate_Click checks both dates, sets the builder's start and end, and switches to the
 * progress page. It then runs the build and reports the outcome before closing.
 */
#include "frmcreateweek.h"

#include "baspublic.h"
#include "clock.h"
#include "forms.h"
#include "kabudb.h"
#include "msgbox.h"
#include "pricecsv.h"
#include "repaintwindows.h"
#include "storagetypes.h"
#include "titlebar.h"
#include "twips.h"
#include "usermsgbox.h"
#include "vbfont.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

namespace {

// Each twip value is converted on its own, so left plus width in pixels can differ by rounding
// from the converted right edge.
QRect twips(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

QLabel *label(const QString &name, const QString &text, QWidget *parent, const QRect &place)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

QDate typedDate(const QString &text)
{
    return PriceCsv::parseDate(text);
}

QString kanjiDate(const QString &stored)
{
    return Storage::toDate(stored).toString(QStringLiteral("yyyy年MM月dd日"));
}

} // namespace

QString frmCreateWeek::kikanText(const QString &maxYmdFrom, const QString &minYmdTo)
{
    // A blank latest first day means no weekly bars exist, and the other value is not read.
    if (IsSpace(maxYmdFrom))
        return QStringLiteral("週足データはありません。");
    return kanjiDate(minYmdTo) + QStringLiteral("から") + kanjiDate(maxYmdFrom) + QStringLiteral("まで作成済みです。");
}

frmCreateWeek::frmCreateWeek(QWidget *parent)
    : QDialog(parent)
    , m_builder(KabuDB())
{
    setObjectName(QStringLiteral("frmCreateWeek"));
    Forms::load(this);
    setModal(true);
    setWindowTitle(QStringLiteral("週足データ作成"));
    // No control box: the window closes through its own button or the end of a run.
    TitleBar::design(this, TitleBar::noControlBox);
    setFixedSize(Twips::toPixels(6630 - 90), Twips::toPixels(2370 - 60));

    // pctInfo shows first; a run switches the stack to pctPrg.
    panels = new QStackedWidget(this);
    panels->setGeometry(twips(120, 120, 6375, 1575));
    pctInfo = new QWidget;
    pctInfo->setObjectName(QStringLiteral("pctInfo"));
    pctPrg = new QWidget;
    pctPrg->setObjectName(QStringLiteral("pctPrg"));
    panels->addWidget(pctInfo);
    panels->addWidget(pctPrg);

    Label1 = label(QStringLiteral("Label1"), QStringLiteral("現在作成済みの期間"), pctInfo, twips(180, 120, 1635, 195));
    lblKikan = label(QStringLiteral("lblKikan"), QString(), pctInfo, twips(180, 420, 6015, 195));
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("作成する期間"), pctInfo, twips(180, 780, 1635, 195));
    txtFrom = new QLineEdit(pctInfo);
    txtFrom->setObjectName(QStringLiteral("txtFrom"));
    txtFrom->setGeometry(twips(300, 1080, 1095, 270));
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("から"), pctInfo, twips(1500, 1140, 375, 195));
    txtTo = new QLineEdit(pctInfo);
    txtTo->setObjectName(QStringLiteral("txtTo"));
    txtTo->setGeometry(twips(2040, 1080, 1095, 270));
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("まで作成する"), pctInfo, twips(3180, 1140, 1515, 195));
    // The proportional face's digits run a little wider than the boxes were
    // drawn for: each box takes the room of the widest date, and the texts
    // after it move along.
    int missing = 0;
    // For each digit, "dddd/dd/dd" is tried and txtFrom widened one pixel at a time until it fits;
    // missing sums every pixel added, and the box keeps its widest size.
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1)) {
        txtFrom->setText(QString(4, digit) + u'/' + QString(2, digit) + u'/' + QString(2, digit));
        while (!VbFont::textFits(txtFrom)) {
            txtFrom->resize(txtFrom->width() + 1, txtFrom->height());
            ++missing;
        }
    }
    // The trial text is removed before the real dates are set below.
    txtFrom->clear();
    Label3->move(Label3->x() + missing, Label3->y());
    txtTo->setGeometry(txtTo->x() + missing, txtTo->y(), txtTo->width() + missing, txtTo->height());
    // txtTo both moves and grows by missing, so the label after it moves twice as far: 6 missing
    // pixels move Label3 by 6 and Label4 by 12.
    Label4->move(Label4->x() + 2 * missing, Label4->y());

    Image1 = new QLabel(pctPrg);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips(180, 240, 480, 480));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(Image1->size()));
    lblInfo = new QLabel(QStringLiteral("週足データを作成中です。しばらくお待ちください。"), pctPrg);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(twips(1200, 360, 5055, 255));
    lblInfo->setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    prgSCode = new QProgressBar(pctPrg);
    prgSCode->setObjectName(QStringLiteral("prgSCode"));
    prgSCode->setGeometry(twips(0, 1080, 6315, 435));
    prgSCode->setTextVisible(false);

    cmdCreate = new QPushButton(QStringLiteral("作成開始"), this);
    cmdCreate->setObjectName(QStringLiteral("cmdCreate"));
    cmdCreate->setGeometry(twips(3780, 1860, 1215, 375));
    cmdCreate->setAutoDefault(false);
    Command1 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(5160, 1860, 1215, 375));
    Command1->setAutoDefault(false);

    connect(cmdCreate, &QPushButton::clicked, this, &frmCreateWeek::cmdCreate_Click);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);

    // onCodes resets the bar to zero over the count it is given; onCode moves it to each index
    // reached.
    m_builder.onError = [this](const QString &procedure) { Vb::SystemError(procedure, this); };
    m_builder.onCodes = [this](int n) {
        prgSCode->setRange(0, n);
        prgSCode->setValue(0);
    };
    m_builder.onCode = [this](int i) { prgSCode->setValue(i); };

    // Load.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // MaxMinTable fills MaxYmdFrom and MinYmdTo, which the label and the default first day are
    // built from.
    m_builder.MaxMinTable();
    lblKikan->setText(kikanText(m_builder.MaxYmdFrom, m_builder.MinYmdTo));
    const QDate latest = Storage::toDate(m_builder.MaxYmdFrom);
    // With nothing stored, the first box stays empty; otherwise it starts the day after the latest
    // stored first day, while the last box always starts at today.
    if (latest.isValid())
        txtFrom->setText(latest.addDays(1).toString(QStringLiteral("yyyy/MM/dd")));
    txtTo->setText(Clock::today().toString(QStringLiteral("yyyy/MM/dd")));
    QApplication::restoreOverrideCursor();
}

frmCreateWeek::~frmCreateWeek()
{
    Forms::unload(this);
}

void frmCreateWeek::cmdCreate_Click()
{
    // Each date is read by PriceCsv::parseDate; an unreadable one is reported and its box gets the
    // focus, before anything in the builder is changed.
    const QDate from = typedDate(txtFrom->text());
    if (!from.isValid()) {
        userMsgBox(QStringLiteral("作成日付が不正です。"), 16);
        txtFrom->setFocus();
        return;
    }
    const QDate to = typedDate(txtTo->text());
    if (!to.isValid()) {
        userMsgBox(QStringLiteral("作成日付が不正です。"), 16);
        txtTo->setFocus();
        return;
    }
    // The start moves back to the start of its week as WeekBuilder::GetWeekStart reckons it; the
    // end is kept as typed.
    m_builder.StartYmd = WeekBuilder::GetWeekStart(from);
    m_builder.EndYmd = to;
    // Only the answer 6 goes on; any other leaves the dialog open on its input page.
    if (userMsgBox(QStringLiteral("週足データの作成には時間がかかります。\r\n週足データを作成しますか？"), 36) != 6)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    panels->setCurrentWidget(pctPrg);
    // The question's box leaves the screen, and the progress page shows,
    // before the work holds the program.
    repaintOpenWindows();
    // Set_MaxMin runs to its end here, moving the bar through the callbacks set in the
    // constructor.
    m_builder.Set_MaxMin();
    QApplication::restoreOverrideCursor();
    // A run that the database stopped says which bars it did not store.
    if (m_builder.stopped())
        userMsgBox(m_builder.stopMessage(), 16);
    else
        userMsgBox(QStringLiteral("週足データ作成完了しました。"), 64);
    // The dialog closes after either message.
    accept();
}
