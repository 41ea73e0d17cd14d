#include "chartprint.h"

#include "chartcanvas.h"
#include "chartrows.h"
#include "chartpage.h"
#include "settingsvalues.h"

#include <QDate>
#include <cmath>

namespace ChartPrint {

namespace {

const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kMincho = QStringLiteral("ＭＳ 明朝");
// The smallest size the page sets a text in (its footer, its period line and
// the dates of the marks).
constexpr double kSmallestPoints = 7;
// Half a letter of the block's 8 points, in twips: the room a figure leaves
// before the next caption.
constexpr double kFigureGap = 80;
// The foot of the price panel; the volume panel starts there.
constexpr double kPricePanelFoot = 400;

QString trimmedRight(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

double rightEdge(const ChartCanvas &page)
{
    return page.scaleLeft() + page.scaleWidth();
}

// A panel's band of the page, from the chart area's left edge p to the page's
// right edge: while it stands, the panel's lines, boxes and shading are cut at
// it, so a value beyond the panel's scale leaves the paper as it leaves the
// window's pane, instead of running over the panels below. Its texts (month
// labels, marks) are not cut and stand where they are printed.
class Band
{
public:
    Band(ChartCanvas &page, double p, double top, double bottom)
        : m_page(page)
    {
        page.setCut(p, top, rightEdge(page), bottom);
    }
    ~Band() { m_page.clearCut(); }
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

private:
    ChartCanvas &m_page;
};

// The month and year separators of a panel: a grey line on the left edge of
// the first bar of a new month (or year) over the panel's height, and on the
// price panel the label "yy/MM" or "MM" at its top.
class Separators
{
public:
    Separators(const ChartData &t, int s)
        : m_turns(t, s)
    {
    }
    void row(ChartCanvas &page, const ChartData &t, int i, double x, double top, double bottom, bool labels)
    {
        QString label;
        if (!m_turns.turns(t, i, &label))
            return;
        page.line(x, top, x, bottom, Grey);
        if (labels) {
            page.setCurrentX(x + 3);
            page.setCurrentY(top);
            page.print(label);
        }
    }

private:
    ChartRows::MonthTurns m_turns;
};

// The grey price scale lines across the chart area.
void priceLines(ChartCanvas &page, const ChartModel &m, int n, int p)
{
    const double right = rightEdge(page);
    for (int i = 1; i <= n; ++i) {
        const double y = priceY(m, m.ScalePrice.at(size_t(i)));
        page.line(p, y, right, y, Grey);
    }
}

// A segment of a price line from the previous bar's centre to this one's.
void priceSegment(ChartCanvas &page, const ChartModel &m, double x, double previous, double value, qint32 color)
{
    page.line(x - 3, priceY(m, previous), x + 2, priceY(m, value), color);
}

bool printOscillator(ChartCanvas &page, ChartModel &m, int kind, const QString &period, int c, int p, int t,
                     bool withK)
{
    try {
        const int s = m.GetStartIndex(m.GetKikan(kind, period));
        const ChartData &tab = m.chartData;
        const int levels[3] = {50, withK ? 75 : 80, withK ? 25 : 20};
        auto y = [t](double v) { return t + (100 - v) * 50 / 100; };
        const double right = rightEdge(page);
        const Band band(page, p, t, t + 50);
        for (int level : levels)
            page.line(p, y(level), right, y(level), Grey);
        Separators separators(tab, s);
        double b = 1;
        for (int r = s; r <= tab.last(); ++r, b += 5) {
            if (r != s)
                separators.row(page, tab, r, p + b, t, t + 50, false);
            if (r == s)
                continue;
            if (!tab.at(c, r - 1).isEmpty() && !tab.at(c, r).isEmpty()) {
                page.line(p + b - 3, y(tab.number(c, r - 1)), p + b + 2, y(tab.number(c, r)), withK ? Purple : Green);
                if (withK)
                    page.line(p + b - 3, y(tab.number(c + 1, r - 1)), p + b + 2, y(tab.number(c + 1, r)), Green);
            }
        }
        page.setForeColor(Black);
        const int labels[4] = {100, withK ? 25 : 20, 50, withK ? 75 : 80};
        for (int label : labels) {
            page.setCurrentX(0);
            page.setCurrentY(label == 100 ? t : t + ((100 - label) - 100.0 / 60) * 50 / 100);
            page.print(QString::number(label));
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

} // namespace

double priceY(const ChartModel &m, double price)
{
    return (double(m.MaxPrice) - price) / double(m.PriceScaleHeight()) * 400;
}

CandleResult PrintCandle(ChartCanvas &page, ChartModel &m, int n, int p, int s, int v, int g, bool rAverage,
                         const Report &report)
{
    CandleResult r;
    try {
        const Band band(page, p, 0, kPricePanelFoot);
        priceLines(page, m, n, p);
        const ChartData &t = m.chartData;
        Separators separators(t, s);
        r.from = t.at(1, s);
        const int o = int(std::nearbyint(p - double(v) / 10));
        double b = 1;
        for (int i = s; i <= t.last(); ++i, b += 5) {
            r.to = t.at(1, i);
            if (i != s)
                separators.row(page, t, i, p + b, 0, 400, true);
            const double x = p + b;
            const qint32 close = t.whole(5, i);
            const qint32 open = t.whole(2, i);
            if (close == 0) {
                const qint32 c = t.whole(16, i);
                if (c != 0)
                    page.line(x + 2, priceY(m, c - 2), x + 2, priceY(m, c + 2), Red);
            } else {
                const double op = t.number(2, i), hi = t.number(3, i), lo = t.number(4, i), cl = t.number(5, i);
                if (close > open) {
                    page.box(x, priceY(m, op), x + 4, priceY(m, cl), Red);
                    page.line(x + 2, priceY(m, cl), x + 2, priceY(m, hi), Red);
                    page.line(x + 2, priceY(m, op), x + 2, priceY(m, lo), Red);
                } else {
                    page.fillBox(x, priceY(m, op), x + 4, priceY(m, cl), DarkBlue);
                    page.line(x + 2, priceY(m, op), x + 2, priceY(m, hi), DarkBlue);
                    page.line(x + 2, priceY(m, cl), x + 2, priceY(m, lo), DarkBlue);
                }
            }
            if (!PrintHiLow(page, m, i, int(b), o, g) && report)
                report(QStringLiteral("PrintHiLow"));
            if (rAverage && i != s) {
                if (!t.at(9, i - 1).isEmpty() && !t.at(9, i).isEmpty())
                    priceSegment(page, m, x, t.number(9, i - 1), t.number(9, i), Green);
                if (!t.at(10, i - 1).isEmpty() && !t.at(10, i).isEmpty())
                    priceSegment(page, m, x, t.number(10, i - 1), t.number(10, i), Purple);
            }
        }
        r.ok = true;
    } catch (const ChartError &) {
        r.ok = false;
    }
    return r;
}

bool PrintKinkouhyou(ChartCanvas &page, ChartModel &m, int n, int p, int s)
{
    try {
        const Band band(page, p, 0, kPricePanelFoot);
        priceLines(page, m, n, p);
        const ChartData &t = m.chartData;
        const auto &k = m.IchimokuData;
        auto row = [&k](int i) -> const IchimokuRow & { return ChartRows::ichimokuAt(k, i); };
        Separators separators(t, s);
        const int lastK = int(k.size()) - 1;
        const double height = double(m.PriceScaleHeight());
        for (int i = s + 1; i <= lastK; ++i) {
            const double x = p + 1 + 5.0 * (i - s);
            if (i <= t.last())
                separators.row(page, t, i, x, 0, 400, true);
            const IchimokuRow &a = row(i - 1), &c = row(i);
            if (c.Senkou1 != 0 && c.Senkou2 != 0 && a.Senkou1 != 0 && a.Senkou2 != 0) {
                const float step1 = float(a.Senkou1 - c.Senkou1) / 5.0f;
                const float step2 = float(a.Senkou2 - c.Senkou2) / 5.0f;
                for (int j = 0; j <= 4; ++j) {
                    const double A = (double(m.MaxPrice) - a.Senkou1) + j * double(step1);
                    const double B = (double(m.MaxPrice) - a.Senkou2) + j * double(step2);
                    page.line(x - 3 + j, A / height * 400, x - 3 + j, B / height * 400,
                              B > A ? ChartSetting.KsenkouIn2 : ChartSetting.KsenkouIn1);
                }
            }
            if (a.Senkou1 != 0)
                priceSegment(page, m, x, a.Senkou1, c.Senkou1, ChartSetting.Ksenkou1);
            if (a.Senkou2 != 0)
                priceSegment(page, m, x, a.Senkou2, c.Senkou2, ChartSetting.Ksenkou2);
            if (c.Chikou != 0)
                priceSegment(page, m, x, a.Chikou, c.Chikou, ChartSetting.Kchikou);
        }
        for (int j = s + 1; j <= lastK - 26; ++j) {
            const double x = p + 1 + 5.0 * (j - s);
            const IchimokuRow &a = row(j - 1), &c = row(j);
            if (a.Kizyun != 0)
                priceSegment(page, m, x, a.Kizyun, c.Kizyun, ChartSetting.Kkizyun);
            if (a.Tenkan != 0)
                priceSegment(page, m, x, a.Tenkan, c.Tenkan, ChartSetting.Ktenkan);
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

void PrintPolynger(ChartCanvas &page, ChartModel &m, bool rSigma3, int n, int p, int s)
{
    const Band band(page, p, 0, kPricePanelFoot);
    priceLines(page, m, n, p);
    const auto &bands = m.BandData;
    for (int i = s + 1; i < bands.size(); ++i) {
        if (i - 1 < 0)
            continue;
        const double x = p + 1 + 5.0 * (i - s);
        ChartRows::bandLines(bands[i - 1], bands[i], rSigma3, [&](qint32 previous, qint32 now, qint32 color) {
            priceSegment(page, m, x, previous, now, color);
        });
    }
}

bool PrintHiLow(ChartCanvas &page, const ChartModel &m, int i, int b, int o, int g)
{
    try {
        const ChartData &t = m.chartData;
        const ChartPage::Marks marks = ChartPage::hiLowMarks(t, i);
        if (!marks.gate)
            return true;
        const double x = double(b) + o;
        if (marks.high) {
            page.setForeColor(Black);
            const double size = std::nearbyint(page.fontSize());
            const double y = priceY(m, t.number(3, i));
            page.setFontName(kMincho);
            page.setFontSize(7);
            page.setCurrentX(x);
            page.setCurrentY(y - g);
            page.print(ChartPage::formatDate(t.at(1, i), QStringLiteral("MM/dd")));
            page.setFontName(kGothic);
            page.setFontSize(8);
            page.setFontBold(true);
            page.setCurrentX(x);
            page.setCurrentY(y - double(g) / 2);
            page.print(t.at(3, i));
            page.setFontBold(false);
            page.setFontSize(size);
        }
        if (marks.low) {
            page.setForeColor(Black);
            const double size = std::nearbyint(page.fontSize());
            double y = priceY(m, t.number(4, i));
            // The low and its date stand under the bar, inside the price
            // panel: near the panel's foot they move up as far as needed to
            // stay clear of the volume bars below it.
            page.setFontName(kMincho);
            page.setFontSize(7);
            const double dateFoot = y + g + page.textHeight();
            if (dateFoot > kPricePanelFoot)
                y -= dateFoot - kPricePanelFoot;
            page.setFontName(kGothic);
            page.setFontSize(8);
            page.setFontBold(true);
            page.setCurrentX(x);
            page.setCurrentY(y + double(g) / 2);
            page.print(t.at(4, i));
            page.setFontBold(false);
            page.setFontName(kMincho);
            page.setFontSize(7);
            page.setCurrentX(x);
            page.setCurrentY(y + g);
            page.print(ChartPage::formatDate(t.at(1, i), QStringLiteral("MM/dd")));
            page.setFontSize(size);
        }
        page.setFontName(kGothic);
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

bool PrintStockScale(ChartCanvas &page, ChartModel &m, int p, int t)
{
    try {
        m.CalcStockScale();
        page.setForeColor(Black);
        const double top = m.MaxStock;
        const double d = m.MaxStock == 0 ? 1 : m.MaxStock;
        for (int i = 1; i <= 3; ++i) {
            const double y = t + (top - m.ScalePrice[i]) * 100 / d;
            page.line(0, y, p, y, Grey);
        }
        for (int i = 1; i <= 3; ++i) {
            page.setCurrentX(0);
            page.setCurrentY(t + ((top - m.ScalePrice[i]) - top / 60) * 100 / d);
            page.printNumber(m.ScalePrice[i]);
        }
        // The top label starts where the last line end left the position.
        page.setCurrentY(t);
        page.printNumber(m.MaxStock);
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

bool PrintStock(ChartCanvas &page, ChartModel &m, int kind, const QString &period, int p, int t)
{
    try {
        const int s = m.GetStartIndex(m.GetKikan(kind, period));
        page.setForeColor(Black);
        const double top = m.MaxStock;
        const double d = m.MaxStock == 0 ? 1 : m.MaxStock;
        auto y = [&](double v) { return t + (top - v) * 100 / d; };
        const double right = rightEdge(page);
        const Band band(page, p, t, t + 100);
        for (int i = 1; i <= 3; ++i)
            page.line(p, y(m.ScalePrice[i]), right, y(m.ScalePrice[i]), Grey);
        const ChartData &tab = m.chartData;
        Separators separators(tab, s);
        double b = 1;
        for (int r = s; r <= tab.last(); ++r, b += 5) {
            if (r != s)
                separators.row(page, tab, r, p + b, t, t + 100, false);
            page.fillBox(p + b + 1, y(tab.number(7, r)), p + b + 3, y(0), Grey);
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

bool PrintStokyas(ChartCanvas &page, ChartModel &m, int kind, const QString &period, int c, int p, int t)
{
    return printOscillator(page, m, kind, period, c, p, t, true);
}

bool PrintRSI(ChartCanvas &page, ChartModel &m, int kind, const QString &period, int c, int p, int t)
{
    return printOscillator(page, m, kind, period, c, p, t, false);
}

void PrintShihyou(ChartCanvas &page, const ShihyouBlock::Lookup &lookup, double paperWidth)
{
    // Columns are given in twips of paper width: f turns them into page units.
    const float f = float(page.scaleWidth()) / float(paperWidth);
    if (!lookup.queryFailed && !lookup.row)
        return;
    const double size = std::nearbyint(page.fontSize());
    page.setFontSize(8);
    const ShihyouBlock::Row *row = lookup.row ? &*lookup.row : nullptr;
    const QList<ShihyouBlock::Text> texts = ShihyouBlock::texts(row);
    for (const ShihyouBlock::Text &text : texts) {
        page.setFontName(text.value ? kGothic : kMincho);
        page.setFontBold(text.value);
        const double x = text.atZero ? 0 : double(f) * text.twips;
        // A text keeps to its column: it ends where the next text of its line
        // begins (the last one at the page's edge), a figure half a letter
        // before the caption that follows it. A large figure is set smaller
        // to fit there, down to the page's smallest size, rather than running
        // into its neighbour.
        double next = rightEdge(page);
        for (const ShihyouBlock::Text &other : texts)
            if (other.y == text.y && !other.atZero && other.twips > (text.atZero ? 0 : text.twips))
                next = std::min(next, double(f) * other.twips);
        const double room = next - x - (text.value ? double(f) * kFigureGap : 0.0);
        const QString shown = trimmedRight(text.text);
        double points = 8;
        page.setFontSize(points);
        while (page.textWidth(shown) > room && points - 0.5 >= kSmallestPoints) {
            points -= 0.5;
            page.setFontSize(points);
        }
        page.setCurrentX(x);
        page.setCurrentY(text.y);
        page.print(text.text);
    }
    page.setFontSize(size);
    page.setFontBold(false);
    page.setFontName(kGothic);
}

} // namespace ChartPrint
