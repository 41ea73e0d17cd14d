/*
 * Builds the modal price-watch dialog and returns its answer through the globals TargetPrice and
 * TargetUpDown. OK copies each box's text and condition index into them and, when chkRun is
 * unchecked, stores both texts through TargetLevels::save before accepting. Cancel, Escape and the
 * close box all clear them. m_answered is set on either answer, so reject and closeEvent reach the
 * cancel path once at most, and the focus-out check stays quiet after an answer. An event filter
 * on both price boxes selects their text on focus, drops typed non-digits and warns when a box is
 * left holding a non-numeric text.
 */
#include "frmcheckprice.h"

#include "forms.h"
#include "kabudb.h"
#include "msgbox.h"
#include "targetlevels.h"
#include "titlebar.h"
#include "twips.h"
#include "usermsgbox.h"
#include "vbfont.h"
#include "vbruntime.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Index 0 is the high level and 1 the low; each answer of the dialog writes both pairs, so the
// board reads only what the last exec left.
QString TargetPrice[2];
qint16 TargetUpDown[2] = {0, 0};

namespace {
// Forwards to TwipsRect::toPixels, so the geometry numbers below keep the form's layout units
// (left, top, width, height).
QRect twips(int left, int top, int width, int height)
{
    return TwipsRect::toPixels(left, top, width, height);
}
}

frmCheckPrice::frmCheckPrice(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCheckPrice"));
    Forms::load(this);
    setWindowTitle(QStringLiteral("株価監視設定"));
    TitleBar::design(this, TitleBar::closeOnly);
    setFixedSize(Twips::toPixels(3585), Twips::toPixels(3315));
    setModal(true);

    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setGeometry(twips(120, 60, 3315, 255));
    const char *captions[2] = {"目標高値(&H)", "目標安値(&L)"};
    const int labelTops[2] = {480, 1200}, boxTops[2] = {780, 1500};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setGeometry(twips(360, labelTops[i], 975, 255));
        txtPrice[i] = new QLineEdit(this);
        txtPrice[i]->setObjectName(QStringLiteral("txtPrice_%1").arg(i));
        txtPrice[i]->setGeometry(twips(300, boxTops[i], 1935, 300));
        txtPrice[i]->setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 11.25));
        txtPrice[i]->installEventFilter(this);
        Label1[i]->setBuddy(txtPrice[i]);
        comUuDown[i] = new QComboBox(this);
        comUuDown[i]->setObjectName(QStringLiteral("comUuDown_%1").arg(i));
        comUuDown[i]->setGeometry(twips(2280, boxTops[i], 1035, 300));
        comUuDown[i]->addItems({QStringLiteral("以上"), QStringLiteral("以下")});
    }
    // Default conditions: the high box starts at item 0, the low box at item 1.
    comUuDown[0]->setCurrentIndex(0);
    comUuDown[1]->setCurrentIndex(1);
    chkRun = new QCheckBox(QStringLiteral("起動中のみ有効(&R)"), this);
    chkRun->setObjectName(QStringLiteral("chkRun"));
    chkRun->setGeometry(twips(300, 2040, 1875, 315));
    // Checked by default, so OK stores nothing in TARGET unless the user clears this box.
    chkRun->setChecked(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(660, 2700, 1275, 315));
    // As the default button, Enter in a price box presses OK; Cancel is kept from taking that
    // role.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twips(2040, 2700, 1275, 315));
    cmdCancel->setAutoDefault(false);

    connect(cmdOK, &QPushButton::clicked, this, &frmCheckPrice::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCheckPrice::cmdCancel_Click);
}

frmCheckPrice::~frmCheckPrice()
{
    Forms::unload(this);
}

void frmCheckPrice::cmdOK_Click()
{
    for (int i = 0; i < 2; ++i) {
        TargetPrice[i] = txtPrice[i]->text();
        TargetUpDown[i] = qint16(comUuDown[i]->currentIndex());
    }
    // The globals are written before the save, so a refused save leaves the dialog open with them
    // already set; a later Cancel clears them again.
    if (!chkRun->isChecked()) {
        QString error;
        if (!TargetLevels::save(KabuDB(), SCODE, txtPrice[0]->text(), txtPrice[1]->text(), &error)) {
            Vb::MsgBox(QStringLiteral("cmdOK_Click"), 16, QStringLiteral("System Error"), this);
            return;
        }
    }
    // Marked answered before accept, so the close handling and the deferred focus-out warning
    // treat the dialog as finished.
    m_answered = true;
    accept();
}

void frmCheckPrice::cmdCancel_Click()
{
    for (int i = 0; i < 2; ++i) {
        TargetPrice[i].clear();
        TargetUpDown[i] = 0;
    }
    m_answered = true;
    // Goes to the base reject directly; with m_answered already set, the override would reach the
    // same call anyway.
    QDialog::reject();
}

void frmCheckPrice::reject()
{
    // Escape and the close box count as Cancel: the board never takes
    // levels that an earlier dialog left behind.
    if (!m_answered)
        cmdCancel_Click();
    else
        QDialog::reject();
}

void frmCheckPrice::closeEvent(QCloseEvent *event)
{
    if (!m_answered) {
        cmdCancel_Click();
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}

bool frmCheckPrice::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 2; ++i) {
        if (watched != txtPrice[i])
            continue;
        QLineEdit *box = txtPrice[i];
        if (event->type() == QEvent::FocusIn) {
            // Deferred to the event loop, so the selection is made after the focus change has been
            // fully handled.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            // Only digits reach the box; editing and moving keys keep working.
            if (!text.isEmpty() && text.at(0).isPrint()) {
                // Only a single character from '0' to '9' passes: "5" goes through, while "a", "."
                // and "-" are eaten. Backspace and the arrow keys have empty or non-printable text
                // and are never filtered.
                if (!(text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')))
                    return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const QString text = box->text();
            // Pasted text is not filtered key by key, so a non-numeric text can still reach the
            // box and is caught when focus leaves it.
            if (!Vb::Trim(text).isEmpty() && !Vb::IsNumeric(text) && !m_answered) {
                // Clicking Cancel takes focus from the box before the click is handled, so this
                // runs after the dialog has closed; the visibility check then skips the warning.
                QTimer::singleShot(0, this, [this, box] {
                    if (!isVisible())
                        return;
                    userMsgBox(QStringLiteral("入力した数値が不正です。"), 16);
                    box->setFocus();
                });
            }
        }
    }
    // Events are never consumed here except the filtered keys; everything else goes on to the base
    // filter.
    return QDialog::eventFilter(watched, event);
}
