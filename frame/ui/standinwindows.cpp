#include "standinwindows.h"

#include "forms.h"
#include "opendaytrade.h"
#include "twips.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel *line(QWidget *parent, const char *name, QVBoxLayout *layout)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    layout->addWidget(l);
    return l;
}
}

StandIn::frmChart::frmChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmChart"));
    Forms::load(this);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    m_stock = line(this, "lblStock", layout);
    lblGyou = line(this, "lblGyou", layout);
    lblMarket = line(this, "lblMarket", layout);
    layout->addStretch();
    resize(TwipsRect::toPixels(QSize(6000, 3000)));
}

StandIn::frmChart::~frmChart()
{
    Forms::unload(this);
}

void StandIn::frmChart::setSCODE(const QString &code)
{
    m_code = code;
    m_stock->setText(m_code + QLatin1Char(' ') + m_name);
    setWindowTitle(m_code + m_name);
}

void StandIn::frmChart::setSName(const QString &name)
{
    m_name = name;
    setSCODE(m_code);
}

QWidget *newChartWindow(const QString &code, const QString &name)
{
    auto *w = new StandIn::frmChart;
    w->setSCODE(code);
    w->setSName(name);
    return w;
}

QWidget *newZarabaWindow(const QString &code, const QString &name)
{
    return New_Zaraba(code, name);
}
