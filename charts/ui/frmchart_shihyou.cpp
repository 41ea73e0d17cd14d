// The chart window's fundamentals side panel (the stock's row of SHIHYOU)
// and the inverse watch curve at its foot.
#include "frmchart.h"

#include "kabudb.h"
#include "mdiworkspace.h"
#include "msgbox.h"
#include "picturebox.h"
#include "shihyoutexts.h"
#include "twips.h"
#include "vbcolorui.h"
#include "vbfont.h"
#include "watchcurve.h"

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QToolBar>

namespace {

// The caption colour goes through VbColor::toQColor like every other colour here, so it follows
// the system's highlighted-text colour rather than a fixed RGB value.
constexpr qint32 kCaptionText = qint32(0x8000000E); // highlighted text
constexpr qint32 kValueText = 0x000080FF;

// The text colour is always set. A background is painted only when one is given, because that case
// also turns on auto-fill; without it the label stays see-through over the panel's own back
// colour.
void colours(QWidget *w, qint32 text, std::optional<qint32> back = std::nullopt)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, VbColor::toQColor(text));
    if (back) {
        pal.setColor(QPalette::Window, VbColor::toQColor(*back));
        w->setAutoFillBackground(true);
    }
    w->setPalette(pal);
}

// A label placed by twips, always centred vertically. With an empty name it gets no object name,
// so panelLabel cannot find it later.
QLabel *panelText(QWidget *parent, const QString &name, const QString &text, qint32 left, qint32 top,
                  qint32 width, qint32 height, Qt::Alignment align)
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setGeometry(TwipsRect::toPixels(left, top, width, height));
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// A figure starts at its box's size; a large one is set smaller to stay
// whole in its box, but never below 8 points.
void fitFigure(QLabel *l, QFont f)
{
    l->setFont(f);
    // Each try takes 0.25 pt off a copy of the design font. From 9 pt this gives at most four
    // steps (8.75, 8.5, 8.25, 8.0), and it stops at 8 pt even if the text still does not fit.
    while (!VbFont::textFits(l) && f.pointSizeF() - 0.25 >= 8.0) {
        f.setPointSizeF(f.pointSizeF() - 0.25);
        l->setFont(f);
    }
}

} // namespace

// The value labels are named so that ShowShihyou can find them through panelLabel. The captions
// take their names from the row's index.
void frmChart::buildShihyouPanel()
{
    picShihyou->canvas().setBackColor(qint32(0x8000000C));
    struct Row
    {
        int index;
        const char *caption;
        const char *value;
        qint32 top, left, width;
        bool bold;
    };
    // The first five figures sit in wide boxes from 1200 twips. The rest start at 1800 with
    // shorter boxes, so their longer captions fit. Rows lie 300 twips apart.
    const Row rows[] = {
        {5, "発行済株式数", "lblSTOCKS", 60, 1200, 1635, false},
        {9, "時価総額", "lblTOTAL_PRICE", 360, 1200, 1635, false},
        {6, "1株配当", "lblHAI", 660, 1200, 1635, false},
        {10, "配当利回り", "lblHPP", 960, 1200, 1635, false},
        {16, "分割原資", "lblSEPS", 1260, 1200, 1635, false},
        {7, "1株利益(EPS)", "lblEPS", 1620, 1800, 1035, false},
        {11, "株価収益率(PER)", "lblPER", 1920, 1800, 1035, true},
        {8, "1株株主資本(BPS)", "lblBPS", 2220, 1800, 1035, false},
        {12, "純資産倍率(PBR)", "lblPBR", 2520, 1800, 1035, true},
        {13, "株主資本比率", "lblYRO", 2820, 1800, 1035, false},
        {14, "株主資本利益率(ROE)", "lblROE", 3120, 1800, 1035, false},
        {18, "純資産利益率(ROA)", "lblROA", 3420, 1800, 1035, false},
        {17, "調整1株益", "lblAEPS", 3720, 1800, 1035, false},
        {15, "額面", "lblGAK", 4020, 1800, 1035, false},
    };
    for (const Row &r : rows) {
        // A caption takes the room from the panel's edge to its figure.
        QLabel *caption = panelText(picShihyou, QStringLiteral("Label1_%1").arg(r.index), QString::fromUtf8(r.caption),
                                    0, r.top, r.left - 15, 255,
                                    r.index == 15 ? Qt::AlignHCenter : Qt::AlignRight);
        colours(caption, kCaptionText);
        QLabel *value = panelText(picShihyou, QLatin1String(r.value), QString(), r.left, r.top, r.width, 255,
                                  Qt::AlignRight);
        value->setFrameShape(QFrame::Box);
        value->setLineWidth(1);
        colours(value, kValueText, 0x00000000);
        if (r.bold)
            value->setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 9, true));
        // The size a figure starts from; a long one is set smaller to stay whole.
        value->setProperty("designFont", value->font());
    }
    // Without a design font, this label takes its text unfitted.
    QLabel *update = panelText(picShihyou, QStringLiteral("lblLastUpdate"), QString(), 300, 4440, 2475, 255,
                               Qt::AlignLeft);
    colours(update, kCaptionText);
    QLabel *watchCaption = panelText(picShihyou, QStringLiteral("Label1_1"), QStringLiteral("逆ウォッチ曲線"), 120,
                                     4740, 1215, 255, Qt::AlignHCenter);
    colours(watchCaption, kCaptionText);

    // A dark frame for the watch curve and its four axis labels. The curve box moves into it and
    // stays hidden until DrawG_Watch shows it.
    Picture3 = new QWidget(picShihyou);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setGeometry(TwipsRect::toPixels(60, 4980, 2775, 2415));
    colours(Picture3, 0, 0x00404040);
    picG_Watch->setParent(Picture3);
    picG_Watch->setGeometry(TwipsRect::toPixels(660, 60, 1995, 2055));
    picG_Watch->canvas().setBackColor(0x00000000);
    picG_Watch->hide();
    // The price limits sit left of the curve at its top and bottom. The stock limits sit below it
    // at its left and right ends.
    lblMaxP = panelText(Picture3, QStringLiteral("lblMaxP"), QString(), 0, 60, 615, 255, Qt::AlignRight);
    lblMinP = panelText(Picture3, QStringLiteral("lblMinP"), QString(), 0, 1920, 615, 255, Qt::AlignRight);
    lblMinS = panelText(Picture3, QStringLiteral("lblMinS"), QString(), 660, 2160, 855, 255, Qt::AlignLeft);
    lblMaxS = panelText(Picture3, QStringLiteral("lblMaxS"), QString(), 1800, 2160, 855, 255, Qt::AlignRight);
    for (QLabel *l : {lblMaxP, lblMinP, lblMinS, lblMaxS}) {
        colours(l, 0x00FFFFFF);
        l->setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 8));
    }
}

// With refresh false, the panel opens or closes and then its figures are read if it is now open.
// With true, the figures are only read again, and only while the panel is open.
void frmChart::ShowShihyou(bool refresh)
{
    if (!refresh) {
        // The window grows or shrinks by the panel's room; the panes keep
        // their width unless the window cannot change its own (maximised).
        const int roomPixels = Twips::toPixels(Twips::fromPixels(picShihyou->width()) + 20);
        const qint32 room = Twips::fromPixels(roomPixels);
        const bool open = !ShihyouVisible;
        MdiWorkspace *frame = MdiWorkspace::existing();
        // The menu entry and the toolbar button both mirror the new state. Either one is skipped
        // if it cannot be found.
        if (QAction *menu = frame ? frame->menuEntry(QStringLiteral("mnuCShihyou")) : nullptr) {
            menu->setCheckable(true);
            menu->setChecked(open);
        }
        if (auto *button = Toolbar1->findChild<QAction *>(QStringLiteral("Shihyou"))) {
            button->setCheckable(true);
            button->setChecked(open);
        }
        picShihyou->setVisible(open);
        LastWidth += open ? room : -room;
        ShihyouRoom = open ? room : 0;
        // Inside an MDI sub-window, the sub-window is what gets resized.
        QWidget *outer = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
        if (!outer->isMaximized() && !outer->isMinimized() && !outer->isFullScreen())
            outer->resize(outer->width() + (open ? roomPixels : -roomPixels), outer->height());
        else
            Form_Resize();
        ShihyouVisible = open;
        WatchVisible = open;
    }
    if (!ShihyouVisible)
        return;

    QVector<ShihyouTexts::LabelText> texts;
    const ShihyouTexts::Result result = ShihyouTexts::read(KabuDB(), lblSCode->text(), texts);
    // Figures that were read are applied even when the read failed part-way. The error is reported
    // only after they are shown.
    if (result == ShihyouTexts::Result::NoRow) {
        // Nothing is known of this stock: no figures of the stock shown before stay.
        for (const QString &name : ShihyouTexts::labelNames())
            texts.append({name, QString()});
    }
    for (const auto &t : texts)
        if (QLabel *l = panelLabel(t.label)) {
            l->setText(t.text);
            // Each new text is fitted from the design size, not from the size a long figure left,
            // so a short figure after a long one is not left small.
            const QVariant design = l->property("designFont");
            if (design.isValid())
                fitFigure(l, design.value<QFont>());
        }
    if (result == ShihyouTexts::Result::Failed)
        Vb::SystemError(QStringLiteral("ShowShihyou"), this);
}

void frmChart::CalcG_Watch()
{
    // The curve's figures come from the chart model for the kind and period now shown.
    Chart.CalcG_Watch(kindIndex(), periodText());
}

void frmChart::DrawG_Watch()
{
    // Drawing the curve opens the closed panel first. The toggle also sets WatchVisible.
    if (!ShihyouVisible && !WatchVisible)
        ShowShihyou(false);
    WatchVisible = true;
    // A hidden box has not yet taken its size: its picture is drawn at it.
    if (picG_Watch->canvas().image().size() != picG_Watch->size())
        picG_Watch->canvas().resize(picG_Watch->size());
    const WatchCurve::Reached reached = WatchCurve::draw(picG_Watch->canvas(), Chart, kindIndex(), periodText());
    // The curve box is shown for every result but Background. The four limit labels change only
    // when the drawing is Done, so any other result leaves the earlier figures in place.
    if (reached != WatchCurve::Reached::Background)
        picG_Watch->show();
    if (reached == WatchCurve::Reached::Done) {
        lblMaxP->setText(QString::number(Chart.WatchMaxPrice));
        lblMinP->setText(QString::number(Chart.WatchMinPrice));
        lblMaxS->setText(QString::number(Chart.WatchMaxStock));
        lblMinS->setText(QString::number(Chart.WatchMinStock));
    }
    picG_Watch->update();
}

// PaneMouse routes only this box's double click here. It hides the curve but leaves the panel
// open.
void frmChart::picG_Watch_DblClick()
{
    picG_Watch->hide();
}
