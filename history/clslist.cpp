/*
 * Turns a market into the list of publisher page codes and parses those pages into a table of text
 * fields. setMarket writes the 53 named slots through m_slots from the sector table, Init_URL
 * snapshots the slots into m_pages, and Import_Stock fetches each listed page, strips blanks and
 * feeds it to SetListData. SetListData reads one row at a time: a numeric code cell found by
 * GetTdText's number search, then one cell per column, stopping when CheckRowEnd sees the table
 * close. All columns grow together, and INDEX counts the rows, bounding every field read.
 */
#include "clslist.h"

#include "importpage.h"
#include "netfetch.h"
#include "netsites.h"
#include "scanwork.h"
#include "vbruntime.h"

namespace {

// Marks an empty slot, and is also what a field read outside the table returns.
const QString kNothing = QStringLiteral("Nothing");

// One industry sector of the list pages: its first slot, how many slots it
// owns, its sector code, and its number of pages in the five large markets
// (Tokyo 1, Tokyo 2, Osaka 1, Osaka 2, over the counter).
struct Sector
{
    int firstSlot;
    int slotCount;
    const char *code;
    // Indexed by marketColumn.
    int pages[5];
};

// For example, the sector {2, 3, "2050", {3, 1, 2, 1, 2}} under market "12" (column 1) fills slot
// 2 with "12_2050_1" and leaves slots 3 and 4 as "Nothing".
const Sector kSectors[] = {
    {0, 1, "0050", {1, 1, 1, 0, 1}},  {1, 1, "1050", {1, 1, 1, 1, 0}},  {2, 3, "2050", {3, 1, 2, 1, 2}},
    {5, 2, "3050", {2, 1, 2, 1, 1}},  {7, 2, "3100", {2, 1, 1, 1, 1}},  {9, 1, "3150", {1, 1, 1, 1, 1}},
    {10, 3, "3200", {3, 1, 2, 1, 1}}, {13, 1, "3250", {1, 1, 1, 1, 1}}, {14, 1, "3300", {1, 1, 1, 1, 0}},
    {15, 1, "3350", {1, 1, 1, 1, 1}}, {16, 1, "3400", {1, 1, 1, 1, 1}}, {17, 1, "3450", {1, 1, 1, 1, 1}},
    {18, 1, "3500", {1, 1, 1, 1, 1}}, {19, 1, "3550", {1, 1, 1, 1, 1}}, {20, 3, "3600", {3, 2, 2, 1, 2}},
    {23, 3, "3650", {3, 2, 2, 1, 2}}, {26, 2, "3700", {2, 1, 1, 1, 1}}, {28, 1, "3750", {1, 1, 1, 1, 1}},
    {29, 1, "3800", {1, 1, 1, 1, 1}}, {30, 1, "4050", {1, 1, 1, 0, 1}}, {31, 1, "5050", {1, 1, 1, 1, 1}},
    {32, 1, "5100", {1, 1, 1, 1, 1}}, {33, 1, "5150", {1, 1, 1, 0, 1}}, {34, 1, "5200", {1, 1, 1, 1, 1}},
    {35, 1, "5250", {1, 0, 1, 0, 1}}, {36, 3, "6050", {2, 2, 1, 2, 3}}, {39, 3, "6100", {2, 1, 1, 1, 3}},
    {42, 2, "7050", {2, 1, 2, 0, 1}}, {44, 1, "7100", {1, 1, 1, 1, 1}}, {45, 1, "7150", {1, 0, 1, 0, 1}},
    {46, 1, "7200", {1, 1, 1, 1, 1}}, {47, 1, "8050", {1, 1, 1, 1, 1}}, {48, 3, "9050", {2, 1, 1, 1, 3}},
    {51, 1, "9A01", {1, 1, 0, 0, 0}}, {52, 1, "9A02", {1, 0, 0, 0, 0}},
};

// Which column of kSectors' page counts a market uses.
int marketColumn(const char *id)
{
    // The order of the ids is the order of the page-count columns; "17" and "A1" have no column.
    static const char *const ids[] = {"11", "12", "21", "22", "91"};
    for (int i = 0; i < 5; ++i)
        if (qstrcmp(ids[i], id) == 0)
            return i;
    return -1;
}

// text.indexOf(c, from), counting the characters it passes over.
qsizetype scan(const QString &text, QChar c, qsizetype from)
{
    const qsizetype at = text.indexOf(c, from);
    // Work counted runs from `from` through the match, or to the end on a miss: from 3 with a
    // match at 7 adds 5.
    ScanWork::add(qMax<qsizetype>(0, (at < 0 ? text.size() : at + 1) - qMax<qsizetype>(from, 0)));
    return at;
}

bool startsWithUpper(const QString &text, qsizetype at, QLatin1StringView what)
{
    // The length check comes first, so the slice never reaches past the text's end.
    return text.size() - at >= what.size()
           && QStringView(text).mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// The first cell opener ("<TD" or "<BIG>", any letter case) at or after `from`.
qsizetype findCellOpen(const QString &text, qsizetype from)
{
    for (qsizetype j = scan(text, QLatin1Char('<'), from); j >= 0; j = scan(text, QLatin1Char('<'), j + 1)) {
        if (startsWithUpper(text, j, QLatin1StringView("<TD")) || startsWithUpper(text, j, QLatin1StringView("<BIG>")))
            return j;
    }
    return -1;
}

// The longest tail of a cell that is a number (a mark in front of a code
// yields the code). Only a tail made of digits, signs, separators and a point
// can be one, so only that tail is tried, and no more of it than any figure
// of a list page can take.
QString numericTail(const QString &cell)
{
    // Bounds the tails tried, since each attempt copies and tests a string.
    constexpr qsizetype longest = 64;
    qsizetype start = cell.size();
    // Walks back from the end over ASCII digits, commas, points and signs only.
    while (start > 0 && cell.size() - start < longest) {
        const QChar c = cell.at(start - 1);
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(',') && c != QLatin1Char('.')
            && c != QLatin1Char('+') && c != QLatin1Char('-'))
            break;
        --start;
    }
    // Tails are tried longest first: for "*1234" the walk stops at '*', so "1234" is the first
    // tail tried.
    for (qsizetype k = start; k < cell.size(); ++k) {
        const QString tail = cell.mid(k);
        ScanWork::add(2 * tail.size());
        if (Vb::IsNumeric(tail))
            return tail;
    }
    return QString();
}

} // namespace

// The pointer order must match the slot order: m_slots[i] is slot i, which setMarket and GetGyouID
// rely on.
clsList::clsList()
    : m_slots{&gSuisan,   &gKougyou,  &gKenset1,  &gKenset2,   &gKenset3,  &gShokuryou1, &gShokuryou2, &gSeni1,
              &gSeni2,    &gKami,     &gKagaku1,  &gKagaku2,   &gKagaku3,  &gYakuhin,    &gOil,        &gGomu,
              &gGarasu,   &gTetu,     &gHitetu,   &gKinzok,    &gKikai1,   &gKikai2,     &gKikai3,     &gDenki1,
              &gDenki2,   &gDenki3,   &gYusoki1,  &gYusoki2,   &gSeimitu,  &gTaseizou,   &gDengas,     &gRikuun,
              &gKaiun,    &gKuun,     &gSouko,    &gTsuushin,  &gOrosi1,   &gOrosi2,     &gOrosi3,     &gKouri1,
              &gKouri2,   &gKouri3,   &gBank1,    &gBank2,     &gKinyu,    &gHoken,      &gSonotaKin,  &gFudousan,
              &gServis1,  &gServis2,  &gServis3,  &gSeiri,     &gGaikoku}
{
    INDEX = -1;
    subSetDefault();
    Init_URL();
}

clsList::~clsList()
{
    Clear();
    delete m_fetch;
}

QString &clsList::slot(int i)
{
    // No range check; i must be 0 to 52.
    return *m_slots[size_t(i)];
}

void clsList::setMarket(const char *marketId)
{
    const QString id = QString::fromLatin1(marketId);
    // A page address is UrlHead, the page code, then UrlFoot.
    UrlHead = NetSites::address(NetSite::Publisher, QStringLiteral("/cgi-bin/stock/board.cgi?sj_code=") + id
                                                        + QStringLiteral("&type="));
    UrlFoot = QStringLiteral("&page=");
    // Every slot is reset first, so no code of the previous market survives into this one.
    for (QString *s : m_slots)
        *s = kNothing;
    const int column = marketColumn(marketId);
    if (column < 0)
        return;
    for (const Sector &sector : kSectors) {
        // A sector gets no more pages than it has slots, whatever the market's count says.
        for (int page = 1; page <= sector.pages[column] && page <= sector.slotCount; ++page)
            slot(sector.firstSlot + page - 1) =
                id + QLatin1Char('_') + QLatin1String(sector.code) + QLatin1Char('_') + QString::number(page);
    }
}

void clsList::setSinglePage(const char *marketId)
{
    setMarket(marketId);
    // A single-page market has no column, so every slot stays "Nothing" except gServis1 (slot 48),
    // whose rows GetGyouID files under 28.
    gServis1 = QString::fromLatin1(marketId) + QStringLiteral("_9A00_1");
}

void clsList::subSetDefault() { setMarket("11"); }
void clsList::SetDefault2() { setMarket("12"); }
void clsList::SetDefaultO1() { setMarket("21"); }
void clsList::SetDefaultO2() { setMarket("22"); }
void clsList::SetDefaultT() { setMarket("91"); }
void clsList::SetDefaultTM() { setSinglePage("17"); }
void clsList::SetDefaultNas() { setSinglePage("A1"); }

void clsList::Init_URL()
{
    // A snapshot: slots changed later take effect only after another call.
    m_pages.clear();
    for (const QString *s : m_slots)
        m_pages << *s;
}

void clsList::Clear()
{
    for (QStringList &c : m_columns)
        c.clear();
    INDEX = -1;
}

QString clsList::field(Column c, qint32 i) const
{
    // Also guards against a column shorter than INDEX implies.
    if (INDEX < 0 || i < 0 || i > INDEX || i >= m_columns[c].size())
        return kNothing;
    return m_columns[c].at(i);
}

QString clsList::cleanPage(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Only line feeds, ASCII spaces and ideographic spaces (U+3000) go; carriage returns and tabs
    // stay.
    for (const QChar c : text)
        if (c != QLatin1Char('\n') && c != QLatin1Char(' ') && c != QChar(0x3000))
            out += c;
    return out;
}

bool clsList::Import_Stock()
{
    Clear();
    for (int i = 0; i < m_pages.size(); ++i) {
        // Set before the "Nothing" check, so m_page always equals the slot index that GetGyouID
        // maps.
        m_page = qint16(i);
        const QString code = m_pages.at(i);
        if (code == kNothing)
            continue;
        if (status)
            status(code + QStringLiteral("を取得・更新中です。"));
        const QString address = UrlHead + code + UrlFoot;
        bool ok = false;
        QString page;
        // A caller-given fetch replaces the transfer control entirely.
        if (fetchPage) {
            page = fetchPage(address, &ok);
        } else {
            if (!m_fetch)
                m_fetch = new NetFetch;
            page = ImportPage::read(*m_fetch, address, &ok);
        }
        // A failed page ends the walk; the rows parsed from earlier pages stay in the table, and
        // the transfer control is kept.
        if (!ok)
            return false;
        SetListData(cleanPage(page));
    }
    // The transfer control goes with the market; the next market makes a new one.
    delete m_fetch;
    m_fetch = nullptr;
    // True only when at least one row was parsed across all pages.
    return INDEX != -1;
}

void clsList::SetListData(const QString &text)
{
    qsizetype p = 0;
    while (p < text.size() - 1) {
        // A row must open with a numeric cell; an empty result means no more rows on this page.
        const QString code = GetTdText(text, p, true);
        if (code.isEmpty())
            return;
        m_columns[Code] << code;
        // Each following cell is taken in enum order, one per column, advancing p; only the name
        // is trimmed.
        for (int c = Name; c <= Ylmd; ++c) {
            const QString cell = GetTdText(text, p, false);
            m_columns[c] << (c == Name ? Vb::Trim(cell) : cell);
        }
        m_columns[GyouID] << GetGyouID(m_page);
        ++INDEX;
        if (CheckRowEnd(text, p))
            return;
    }
}

QString clsList::GetTdText(const QString &text, qsizetype &p, bool numberSearch)
{
    const qsizetype j = findCellOpen(text, p);
    if (j < 0)
        return QString();
    // Searching from j + 3 skips the opener's own characters, so its closing '>' is found.
    qsizetype close = scan(text, QLatin1Char('>'), j + 3);
    if (close < 0)
        return QString();
    // Tags at the front of the cell (a link, bold) are passed over; a cell
    // closed right away is empty, not the next cell.
    while (close + 1 < text.size() && text.at(close + 1) == QLatin1Char('<')) {
        if (startsWithUpper(text, close + 1, QLatin1StringView("</TD")))
            break;
        close = scan(text, QLatin1Char('>'), close + 1);
        if (close < 0)
            return QString();
    }
    qsizetype open = scan(text, QLatin1Char('<'), close + 1);
    if (open < 0)
        return QString();
    // The cell text runs from just after the tag's '>' to the next '<'.
    QString cell = text.mid(close + 1, open - close - 1);
    ScanWork::add(cell.size());

    if (numberSearch) {
        // A text that is no number loses characters from its front until the
        // rest is one; an exhausted cell moves on over the tags to the text
        // that follows, until some text yields a number.
        while (!Vb::IsNumeric(cell)) {
            ScanWork::add(cell.size());
            const QString tail = numericTail(cell);
            if (!tail.isEmpty()) {
                cell = tail;
                break;
            }
            // Searching from `open` skips the tag that ended the exhausted text.
            close = scan(text, QLatin1Char('>'), open);
            if (close < 0)
                return QString();
            while (close + 1 < text.size() && text.at(close + 1) == QLatin1Char('<')) {
                close = scan(text, QLatin1Char('>'), close + 1);
                if (close < 0)
                    return QString();
            }
            open = scan(text, QLatin1Char('<'), close + 1);
            if (open < 0) {
                // p moves past the last tag reached, so the caller's next search does not revisit
                // it.
                p = close;
                return QString();
            }
            cell = text.mid(close + 1, open - close - 1);
            ScanWork::add(cell.size());
        }
    }
    // p rests on the '<' that ended the cell, where the next cell search begins.
    p = open;
    return cell;
}

bool clsList::CheckRowEnd(const QString &text, qsizetype p)
{
    // The window is clipped at the text's end; whichever of "<TR>" or "</TABLE>" comes first
    // decides.
    const qsizetype last = qMin<qsizetype>(p + 120, text.size() - 1);
    ScanWork::add(qMax<qsizetype>(0, last - qMax<qsizetype>(p, 0) + 1));
    for (qsizetype at = qMax<qsizetype>(p, 0); at <= last; ++at) {
        if (text.at(at) != QLatin1Char('<'))
            continue;
        if (startsWithUpper(text, at, QLatin1StringView("<TR>")))
            return false;
        if (startsWithUpper(text, at, QLatin1StringView("</TABLE>")))
            return true;
    }
    return false;
}

QString clsList::GetGyouID(int i)
{
    struct Range
    {
        int from, to;
        int id;
    };
    // Each range maps page slots to a sector id: slots 2 to 4 give "3", slot 48 gives "28"; a slot
    // in no range gives an empty string.
    static const Range ranges[] = {
        {0, 0, 1},    {1, 1, 2},    {2, 4, 3},    {5, 6, 4},    {7, 8, 5},    {9, 9, 6},    {10, 13, 7},
        {14, 14, 8},  {15, 15, 9},  {16, 16, 10}, {17, 17, 11}, {18, 18, 12}, {19, 19, 13}, {20, 22, 14},
        {23, 25, 15}, {26, 27, 16}, {28, 28, 17}, {29, 29, 18}, {30, 30, 27}, {31, 31, 22}, {32, 32, 23},
        {33, 33, 24}, {34, 34, 25}, {35, 35, 26}, {36, 41, 19}, {42, 46, 20}, {47, 47, 21}, {48, 50, 28},
        {51, 51, 29}, {52, 52, 30},
    };
    for (const Range &r : ranges)
        if (i >= r.from && i <= r.to)
            return QString::number(r.id);
    return QString();
}
