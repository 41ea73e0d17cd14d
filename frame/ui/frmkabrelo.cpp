#include "frmkabrelo.h"

#include "basfunctionui.h"
#include "browserengine.h"
#include "browserpage.h"
#include "forms.h"
#include "framegeometry.h"
#include "mdikabrelo.h"
#include "menuenabled.h"
#include "statuspanels.h"
#include "twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProgressBar>
#include <QWebEngineView>

namespace {

// The secure-page sign: a small padlock.
QPixmap padlock(const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    QPen shackle(QColor(0x80, 0x60, 0x00), w * 0.12);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(w * 0.28, h * 0.08, w * 0.44, h * 0.56), 0, 180 * 16);
    p.drawLine(QPointF(w * 0.28, h * 0.36), QPointF(w * 0.28, h * 0.5));
    p.drawLine(QPointF(w * 0.72, h * 0.36), QPointF(w * 0.72, h * 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0xB0, 0x20));
    p.drawRoundedRect(QRectF(w * 0.15, h * 0.45, w * 0.7, h * 0.5), 2, 2);
    return pm;
}

} // namespace

frmKabrelo::frmKabrelo(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmKabrelo"));
    Forms::load(this);
    setWindowTitle(QStringLiteral("Kabrelo"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The engine starts with the first browser object; it must be readied first.
    BrowserEngine::prepare();
    WebStock = new QWebEngineView(this);
    WebStock->setObjectName(QStringLiteral("WebStock"));
    m_page = new BrowserPage(WebStock);
    WebStock->setPage(m_page);

    txtURL = new QLabel(this);
    txtURL->setObjectName(QStringLiteral("txtURL"));
    txtURL->setFrameShape(QFrame::Box);
    txtURL->setFrameShadow(QFrame::Plain);
    txtURL->setAutoFillBackground(false);
    txtURL->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette pal = txtURL->palette();
    pal.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    txtURL->setPalette(pal);

    imgSec = new QLabel(this);
    imgSec->setObjectName(QStringLiteral("imgSec"));
    imgSec->setScaledContents(true);
    imgSec->setPixmap(padlock(TwipsRect::toPixels(QSize(BrowserLayout::signImageWidth, BrowserLayout::addressHeight)) * 2));

    // An empty box over the sign: it covers the sign unless the page is secure.
    picSec = new QLabel(this);
    picSec->setObjectName(QStringLiteral("picSec"));
    picSec->setAutoFillBackground(true);
    picSec->raise();

    prgNavigate = new QProgressBar(this);
    prgNavigate->setObjectName(QStringLiteral("prgNavigate"));
    prgNavigate->setTextVisible(false);
    prgNavigate->setRange(0, 100);
    prgNavigate->setValue(0);

    resize(TwipsRect::toPixels(QSize(BrowserLayout::designWidth, BrowserLayout::designHeight)));

    connect(WebStock, &QWebEngineView::loadStarted, this, [this] { m_topLoading = true; });
    connect(WebStock, &QWebEngineView::loadProgress, this,
            [this](int percent) { WebStock_ProgressChange(percent, 100); });
    connect(WebStock, &QWebEngineView::loadFinished, this, [this](bool) {
        m_topLoading = false;
        WebStock_DocumentComplete(WebStock->url());
    });
    // While the page itself is still loading its frames complete before it
    // does; a frame that completes later (a link followed inside a frame) is
    // the last document completed, and the address line shows its address.
    connect(m_page, &BrowserPage::frameDocumentComplete, this, [this](const QUrl &url) {
        if (!m_topLoading)
            WebStock_DocumentComplete(url);
    });
    // The message panel shows the title of the active browser window's page.
    // The title is not known yet when a new window is activated, so the panel
    // takes it when it arrives, as long as the window is still the active one.
    connect(WebStock, &QWebEngineView::titleChanged, this, [this] {
        if (isFramesActiveChild())
            if (mdiKabrelo *frame = mdiKabrelo::existing())
                frame->Status->setPanelText(3, LocationName());
    });

    // Load: the same switching as an activation.
    Set_MenuEnabled(false, 2);
    Set_MenuEnabled(true, 3);
    Set_MenuEnabled(true, 0);
}

QString frmKabrelo::Tag() const
{
    return Forms::tag(this);
}

void frmKabrelo::setTag(const QString &tag)
{
    Forms::setTag(this, tag);
}

QString frmKabrelo::LocationName() const
{
    return WebStock->title();
}

QString frmKabrelo::LocationURL() const
{
    return WebStock->url().toString();
}

void frmKabrelo::Navigate(const QString &address)
{
    WebStock->load(QUrl::fromUserInput(address));
}

void frmKabrelo::GoBack()
{
    WebStock->back();
}

void frmKabrelo::GoForward()
{
    WebStock->forward();
}

void frmKabrelo::Stop()
{
    WebStock->stop();
}

void frmKabrelo::Refresh()
{
    WebStock->reload();
}

bool frmKabrelo::isSecureAddress(const QString &address)
{
    return address.left(5).toUpper() == QLatin1String("HTTPS");
}

void frmKabrelo::Form_Activate()
{
    mdiKabrelo *frame = mdiKabrelo::existing();
    if (!frame)
        return;
    Set_MenuEnabled(false, 2);
    Set_MenuEnabled(true, 3);
    Set_MenuEnabled(true, 0);
    frame->Status->setPanelText(3, LocationName());
}

void frmKabrelo::Form_Deactivate()
{
    mdiKabrelo *frame = mdiKabrelo::existing();
    if (!frame)
        return;
    Set_MenuEnabled(false, 2);
    Set_MenuEnabled(false, 3);
    Set_MenuEnabled(false, 0);
    frame->Status->setPanelText(3, QString());
}

void frmKabrelo::WebStock_DocumentComplete(const QUrl &url)
{
    const QString address = url.toString();
    txtURL->setText(address);
    picSec->setVisible(!isSecureAddress(address));
}

void frmKabrelo::WebStock_ProgressChange(int progress, int progressMax)
{
    // A negative progress marks the end of the download: the bar stays where it was.
    if (progress < 0)
        return;
    prgNavigate->setRange(0, progressMax + 1);
    prgNavigate->setValue(std::min(progress, progressMax));
}

void frmKabrelo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void frmKabrelo::layoutControls()
{
    if (isMinimized())
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->isMinimized())
        return;
    // The layout is reckoned from the window's outer size, caption and
    // borders included, as the window was designed with a 27-pixel caption
    // and borders and 4-pixel side borders. The frames here differ, so the
    // outer size is taken as this window's own area plus those designed
    // borders: the page and the address line then fill the area exactly,
    // whatever the frame around it.
    const QSize outer = size() + QSize(Twips::toPixels(BrowserLayout::designChromeWidth),
                                       Twips::toPixels(BrowserLayout::designChromeHeight));
    const BrowserLayout::Layout l =
        BrowserLayout::compute(Twips::fromPixels(outer.width()), Twips::fromPixels(outer.height()));
    auto place = [](QWidget *w, const QRect &twips) {
        const QRect px = TwipsRect::toPixels(twips);
        w->setGeometry(px.x(), px.y(), std::max(0, px.width()), std::max(1, px.height()));
    };
    place(WebStock, l.page);
    place(txtURL, l.address);
    place(imgSec, l.sign);
    place(picSec, l.cover);
    place(prgNavigate, l.progress);
}

bool frmKabrelo::isFramesActiveChild() const
{
    mdiKabrelo *frame = mdiKabrelo::existing();
    return frame && frame->activeChild() == this;
}

void frmKabrelo::closeEvent(QCloseEvent *event)
{
    // Beside open price boards a closing maximised page would leave the
    // boards maximised: it returns to its normal size first.
    if (Is_PriceBoardOpen())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->showNormal();
    Form_Deactivate();
    Forms::unload(this);
    event->accept();
}
