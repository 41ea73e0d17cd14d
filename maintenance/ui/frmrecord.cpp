/*
 * Edits one price-table row in a modal dialog. A caller sets the table, date text and code, then
 * calls ShowRecord, which loads the row through PriceTables::loadRecord, fills the boxes, keeps
 * the loaded record in m_loaded and only then enables Update. cmdUpdate_Click checks both
 * month-day boxes and sends the ten editable texts, with m_loaded, to PriceTables::updateRecord.
 * It then reports success, no matching row, a busy database or another error. Number boxes pass
 * typed characters through Check_NumKey by way of the dialog's event filter.
 */
#include "frmrecord.h"

#include "basmaster.h"
#include "forms.h"
#include "msgbox.h"
#include "pricetables.h"
#include "titlebar.h"
#include "twips.h"
#include "vbcolorui.h"
#include "vbcolor.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Vesslor {

namespace {

// Runs each of the four design figures through Twips::toPixels, so the layout below can be written
// in the design's own numbers.
QRect tw(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

} // namespace

frmRecord::frmRecord(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRecord"));
    Forms::load(this);
    setModal(true);
    setWindowTitle(QStringLiteral("Kabrelo"));
    TitleBar::design(this, TitleBar::closeOnly);
    setFixedSize(Twips::toPixels(6495), Twips::toPixels(2835));

    // A coloured strip across the top holds what identifies the row: the date, the code and the
    // name. These boxes are read-only and are never written back.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(tw(0, 0, 6495, 315));
    Picture1->setAutoFillBackground(true);
    QPalette strip = Picture1->palette();
    strip.setColor(QPalette::Window, VbColor::toQColor(qint32(0x8000000Cu)));
    Picture1->setPalette(strip);

    const QColor lockedBack = VbColor::toQColor(qint32(0x8000000Au));
    const QColor labelText = VbColor::toQColor(qint32(0x8000000Eu));
    const auto lockedBox = [&](const char *name, int left, int width) {
        auto *e = new QLineEdit(Picture1);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(tw(left, 30, width, 255));
        e->setReadOnly(true);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, lockedBack);
        e->setPalette(p);
        return e;
    };
    const auto stripLabel = [&](const QString &text, int left, int width) {
        auto *l = new QLabel(text, Picture1);
        l->setGeometry(tw(left, 30, width, 255));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, labelText);
        l->setPalette(p);
    };
    stripLabel(QStringLiteral("年月日"), 60, 630);
    txtYMD = lockedBox("txtYMD", 720, 1215);
    stripLabel(QStringLiteral("銘柄コード"), 2040, 1000);
    txtSCode = lockedBox("txtSCode", 3060, 735);
    txtName = lockedBox("txtName", 3780, 2655);

    auto *fraPrice = new QGroupBox(QStringLiteral("価格データ"), this);
    fraPrice->setObjectName(QStringLiteral("Frame1"));
    fraPrice->setGeometry(tw(120, 480, 2655, 1815));
    auto *fraOther = new QGroupBox(QStringLiteral("付属データ"), this);
    fraOther->setObjectName(QStringLiteral("Frame2"));
    fraOther->setGeometry(tw(3000, 480, 3375, 1815));

    // Lays out one labelled box on a row of a group. Row n sits at 270 + 300·n, so row 4 is at
    // 1470, and a unit label follows 30 past the box's right edge. A maxLength of 0 keeps
    // QLineEdit's default limit. Numeric boxes get right alignment and this dialog's key filter.
    const auto box = [&](QGroupBox *frame, const char *name, const QString &caption, const QString &unit, int row,
                         int labelWidth, int maxLength, bool numeric) {
        const int top = 270 + row * 300;
        auto *l = new QLabel(caption, frame);
        l->setGeometry(tw(90, top, labelWidth, 255));
        auto *e = new QLineEdit(frame);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(tw(90 + labelWidth, top, 1215, 255));
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        if (numeric) {
            e->setAlignment(Qt::AlignRight);
            e->installEventFilter(this);
        }
        // As the buddy, the box takes the focus when the caption's & shortcut is pressed.
        l->setBuddy(e);
        if (!unit.isEmpty()) {
            auto *u = new QLabel(unit, frame);
            u->setGeometry(tw(90 + labelWidth + 1245, top, 240, 255));
        }
        return e;
    };
    const QString yen = QStringLiteral("円");
    txtStt = box(fraPrice, "txtStt", QStringLiteral("始値(&S)"), yen, 0, 900, 9, true);
    txtHi = box(fraPrice, "txtHi", QStringLiteral("高値(&H)"), yen, 1, 900, 9, true);
    txtLow = box(fraPrice, "txtLow", QStringLiteral("安値(&L)"), yen, 2, 900, 9, true);
    txtEnd = box(fraPrice, "txtEnd", QStringLiteral("終値(&E)"), yen, 3, 900, 9, true);
    txtStock = box(fraPrice, "txtStock", QStringLiteral("出来高(&D)"), QStringLiteral("株"), 4, 900, 10, true);
    // Kenri and the two month-day boxes are not numeric, so any character can be typed in them;
    // the month-day boxes are checked only when Update is pressed.
    txtKenri = box(fraOther, "txtKenri", QStringLiteral("権利落(&K)"), QString(), 0, 1560, 0, false);
    txtYhmd = box(fraOther, "txtYhmd", QStringLiteral("年初来高値月日(&W)"), QString(), 1, 1560, 0, false);
    txtYhi = box(fraOther, "txtYhi", QStringLiteral("年初来高値(&E)"), yen, 2, 1560, 0, true);
    txtYlmd = box(fraOther, "txtYlmd", QStringLiteral("年初来安値月日(&R)"), QString(), 3, 1560, 0, false);
    txtYli = box(fraOther, "txtYli", QStringLiteral("年初来安値(&T)"), yen, 4, 1560, 0, true);

    cmdUpdate = new QPushButton(QStringLiteral("更新(&U)"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdUpdate->setGeometry(tw(3540, 2460, 1215, 315));
    cmdUpdate->setAutoDefault(true);
    // Update stays disabled until ShowRecord finds the row, so a dialog that never loaded a row
    // cannot write.
    cmdUpdate->setEnabled(false);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmRecord::cmdUpdate_Click);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(tw(4860, 2460, 1215, 315));
    // Enter in a box closes the window without saving.
    cmdCancel->setDefault(true);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRecord::cmdCancel_Click);
}

frmRecord::~frmRecord()
{
    Forms::unload(this);
}

bool frmRecord::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        // Keys that type a character go through the numeric filter; the
        // others (arrows, delete, shortcuts) keep their work.
        if (t.size() == 1 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const int code = t.at(0).unicode();
            if (code == 13 || code == 10)
                return false; // Enter goes on to the default button
            // A result of 0 from Check_NumKey swallows the key; any other result lets it through
            // to the box.
            if (Check_NumKey(code) == 0)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRecord::ShowRecord()
{
    cmdUpdate->setEnabled(false);
    // The snapshot is reset before the lookup, so a failed or empty load leaves none of an earlier
    // row's values behind.
    m_loaded = PriceTables::Record();
    PriceTables::Record r;
    QString error;
    // found is negative on an error, 1 when the row was read, and anything else when it was not.
    // The date text is parsed here, and txtYMD then shows what the load returned rather than
    // m_ymd.
    const int found = PriceTables::loadRecord(KabuDB(), m_table, parseDateText(m_ymd), m_scode, r, &error);
    if (found < 0) {
        Vb::SystemError(QStringLiteral("ShowRecord"), this);
        return;
    }
    if (found != 1)
        return; // the row is gone: nothing to show, nothing to write
    // m_loaded keeps the values as they were read; it is passed to updateRecord together with the
    // edits.
    m_loaded = r;
    txtYMD->setText(r.ymd);
    txtSCode->setText(r.scode);
    txtName->setText(r.name);
    txtStt->setText(r.stt);
    txtHi->setText(r.hi);
    txtLow->setText(r.low);
    txtEnd->setText(r.end);
    txtStock->setText(r.stock);
    txtKenri->setText(r.kenri);
    txtYhmd->setText(r.yhmd);
    txtYhi->setText(r.yhi);
    txtYlmd->setText(r.ylmd);
    txtYli->setText(r.yli);
    cmdUpdate->setEnabled(true);
}

void frmRecord::cmdUpdate_Click()
{
    // This guard is needed because the slot is public and can be called while no row is loaded.
    if (!cmdUpdate->isEnabled())
        return;
    // Both month-day texts are checked before anything is written. The first bad one takes the
    // focus, and nothing is sent.
    if (!PriceTables::validMonthDay(txtYhmd->text())) {
        Vb::MsgBox(QStringLiteral("年初来高値月日が不正です。月/日の形式で入力してください。"), 16, QString(), this);
        txtYhmd->setFocus();
        return;
    }
    if (!PriceTables::validMonthDay(txtYlmd->text())) {
        Vb::MsgBox(QStringLiteral("年初来安値月日が不正です。月/日の形式で入力してください。"), 16, QString(), this);
        txtYlmd->setFocus();
        return;
    }
    // The edits go in the order RecordEdit takes them. The read-only date, code and name are not
    // part of it; the row is found by m_ymd and m_scode instead.
    PriceTables::RecordEdit e{txtStt->text(),   txtHi->text(),   txtLow->text(), txtEnd->text(),
                              txtStock->text(), txtKenri->text(), txtYhmd->text(), txtYhi->text(),
                              txtYlmd->text(),  txtYli->text()};
    QString error;
    const int n = PriceTables::updateRecord(KabuDB(), m_table, parseDateText(m_ymd), m_scode, e, &error, &m_loaded);
    if (n < 0) {
        // A busy database gets its own message asking the user to retry later; any other failure
        // goes to the general system-error report.
        if (isBusyError(error))
            Vb::MsgBox(QStringLiteral("cmdUpdate_Click\nデータベースが他のプログラムで使用中です。しばらくしてからもう一度実行してください。"),
                       16, QStringLiteral("System Error"), this);
        else
            Vb::SystemError(QStringLiteral("cmdUpdate_Click"), this);
        return;
    }
    // Any count other than 1, including 0 when the row vanished after loading, is reported as no
    // matching data.
    if (n == 1)
        Vb::MsgBox(QStringLiteral("更新成功"), 64, QString(), this);
    else
        Vb::MsgBox(QStringLiteral("更新されませんでした。該当するデータがありません。"), 48, QString(), this);
}

void frmRecord::cmdCancel_Click()
{
    // Reject closes the dialog without writing; edits already sent by Update stay stored.
    reject();
}

} // namespace Vesslor
