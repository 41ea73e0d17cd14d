/*
 * A dialog that asks for the day count and colour of one more moving average. The constructor
 * places its widgets at twip positions, and setColor keeps m_color and the swatch's background in
 * step. cmdAdd_Click checks the text and then asks the owner to run DrawAddAvg while the dialog is
 * still open, so the owner can read days() and color(). Only after that does the dialog close.
 */
#include "frmaddavg.h"

#include "titlebar.h"
#include "twips.h"
#include "usermsgbox.h"
#include "vbcolor.h"
#include "vbcolorui.h"
#include "vbfont.h"
#include "vbruntime.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

frmAddAvg::frmAddAvg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddAvg"));
    setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    setWindowTitle(QStringLiteral("移動平均線追加"));
    TitleBar::design(this, TitleBar::closeOnly);
    setFixedSize(TwipsRect::toPixels(QSize(4890 - 90, 975 - 30)));
    auto place = [](QWidget *w, const char *name, int l, int t, int wd, int h) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(TwipsRect::toPixels(l, t, wd, h));
    };
    Label1 = new QLabel(QStringLiteral("追加平均日数"), this);
    place(Label1, "Label1", 240, 120, 1155, 255);
    txtDays = new QLineEdit(this);
    place(txtDays, "txtDays", 1440, 120, 375, 255);
    Label2 = new QLabel(QStringLiteral("日"), this);
    place(Label2, "Label2", 1980, 120, 255, 255);
    picColor = new QLabel(this);
    place(picColor, "picColor", 2340, 60, 1215, 315);
    picColor->setAutoFillBackground(true);
    picColor->setFrameShape(QFrame::Panel);
    picColor->setFrameShadow(QFrame::Sunken);
    cmdAddColor = new QPushButton(QStringLiteral("色指定"), this);
    place(cmdAddColor, "cmdAddColor", 3660, 60, 1035, 315);
    cmdAdd = new QPushButton(QStringLiteral("追加"), this);
    place(cmdAdd, "cmdAdd", 2340, 540, 1155, 315);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    place(cmdCancel, "cmdCancel", 3540, 540, 1155, 315);
    // The swatch starts as the flagged system-colour value (0x80000000 | ButtonFace), not an RGB
    // value, and color() returns that value until a colour is chosen.
    setColor(qint32(0x80000000u | VbColor::ButtonFace));
    connect(cmdAddColor, &QPushButton::clicked, this, &frmAddAvg::cmdAddColor_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmAddAvg::cmdAdd_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddAvg::cmdCancel_Click);
    cmdAdd->setDefault(true);
}

void frmAddAvg::setColor(qint32 value)
{
    m_color = value;
    QPalette pal = picColor->palette();
    pal.setColor(QPalette::Window, VbColor::toQColor(value));
    picColor->setPalette(pal);
}

qint16 frmAddAvg::days() const
{
    const auto v = Vb::toNumber(txtDays->text());
    // Text that does not parse, or a number CInt cannot fit in 16 bits, gives 0.
    const auto whole = v ? Vb::CInt(*v) : std::nullopt;
    return whole ? *whole : qint16(0);
}

void frmAddAvg::cmdAddColor_Click()
{
    const QColor initial = VbColor::toQColor(m_color);
    std::optional<QColor> chosen;
    // A test hook, when set, answers in place of the Qt dialog. An invalid colour from the Qt
    // dialog means it was cancelled, and the colour stays as it was.
    if (chooseColor) {
        chosen = chooseColor(initial, this);
    } else {
        const QColor c = QColorDialog::getColor(initial, this);
        if (c.isValid())
            chosen = c;
    }
    if (chosen)
        setColor(VbColor::rgb(chosen->red(), chosen->green(), chosen->blue()));
}

void frmAddAvg::cmdAdd_Click()
{
    const auto v = Vb::toNumber(txtDays->text());
    // A count beyond the 16-bit range is no day count either.
    if (!Vb::IsNumeric(txtDays->text()) || !v || !Vb::CInt(*v)) {
        userMsgBox(QStringLiteral("追加平均日数には、数値を入力してください。"), 16, QString(), 0, 0);
        return;
    }
    // DrawAddAvg runs before accept() because the owner finds this dialog as its child and reads
    // its values. Without an owner the dialog simply closes.
    if (m_owner)
        QMetaObject::invokeMethod(m_owner, "DrawAddAvg");
    accept();
}

void frmAddAvg::cmdCancel_Click()
{
    reject();
}
