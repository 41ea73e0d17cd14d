#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class NetFetch;

// The financial publisher's market list pages: which pages each of seven
// markets has (53 page-code slots, "Nothing" where a market has no such page),
// and the download and parsing of one market's pages into list entries.
//
// A new object is set to the Tokyo first section. For any other market call
// its table routine, then Init_URL, then Import_Stock. After a True result,
// INDEX is the index of the last entry and the p* properties read the entries'
// fields as text exactly as the page showed them (the name trimmed).
class clsList
{
public:
    clsList();
    ~clsList();

    // The page-code slots, in slot order 0 to 52.
    QString gSuisan, gKougyou, gKenset1, gKenset2, gKenset3, gShokuryou1, gShokuryou2, gSeni1, gSeni2, gKami,
        gKagaku1, gKagaku2, gKagaku3, gYakuhin, gOil, gGomu, gGarasu, gTetu, gHitetu, gKinzok, gKikai1, gKikai2,
        gKikai3, gDenki1, gDenki2, gDenki3, gYusoki1, gYusoki2, gSeimitu, gTaseizou, gDengas, gRikuun, gKaiun,
        gKuun, gSouko, gTsuushin, gOrosi1, gOrosi2, gOrosi3, gKouri1, gKouri2, gKouri3, gBank1, gBank2, gKinyu,
        gHoken, gSonotaKin, gFudousan, gServis1, gServis2, gServis3, gSeiri, gGaikoku;
    static constexpr int SlotCount = 53;
    QString &slot(int i);

    // The list endpoint up to the page code, and what follows the code.
    QString UrlHead;
    QString UrlFoot;

    // The market tables.
    void subSetDefault(); // Tokyo, first section
    void SetDefault2();   // Tokyo, second section
    void SetDefaultO1();  // Osaka, first section
    void SetDefaultO2();  // Osaka, second section
    void SetDefaultT();   // over the counter
    void SetDefaultTM();  // Mothers
    void SetDefaultNas(); // Nasdaq Japan
    // The page list rebuilt from the slots.
    void Init_URL();
    const QStringList &pageList() const { return m_pages; }

    // Index of the last entry, -1 when there is none.
    qint32 INDEX = -1;

    // Downloads and parses every page of the page list into a fresh entry
    // table. True when at least one entry results; False when none does or a
    // download failed (the pages after it are not fetched).
    bool Import_Stock();
    void Clear();

    QString pSCode(qint32 i) const { return field(Code, i); }
    QString pName(qint32 i) const { return field(Name, i); }
    QString pGakumen(qint32 i) const { return field(Gakumen, i); }
    QString pSttPrice(qint32 i) const { return field(Stt, i); }
    QString pHiPrice(qint32 i) const { return field(Hi, i); }
    QString pLowPrice(qint32 i) const { return field(Low, i); }
    QString pEndPrice(qint32 i) const { return field(End, i); }
    QString pYesterday(qint32 i) const { return field(Yesterday, i); }
    QString pStock(qint32 i) const { return field(Stock, i); }
    QString pKenri(qint32 i) const { return field(Kenri, i); }
    QString pYhi(qint32 i) const { return field(Yhi, i); }
    QString pYhmd(qint32 i) const { return field(Yhmd, i); }
    QString pYli(qint32 i) const { return field(Yli, i); }
    QString pYlmd(qint32 i) const { return field(Ylmd, i); }
    QString pGyouID(qint32 i) const { return field(GyouID, i); }

    // Where the download goes (the program's transfer control by default) and
    // who shows the page being fetched (panel 3 of the frame's status bar).
    std::function<QString(const QString &address, bool *ok)> fetchPage;
    std::function<void(const QString &text)> status;

    // The parsing steps, open for the tests. Positions count from 0.
    void SetListData(const QString &text);
    static QString GetTdText(const QString &text, qsizetype &p, bool numberSearch);
    // True when the table ends ("</TABLE>" before any "<TR>" within the next 121 characters).
    static bool CheckRowEnd(const QString &text, qsizetype p);
    static QString GetGyouID(int pageIndex);
    // The page as the parser reads it: every line feed and blank of either width removed.
    static QString cleanPage(const QString &text);
    void setCurrentPage(int index) { m_page = qint16(index); }

private:
    enum Column { Code, Name, Gakumen, Stt, Hi, Low, End, Skipped, Yesterday, Stock, Kenri, Yhi, Yhmd, Yli, Ylmd,
                  GyouID, ColumnCount };
    QString field(Column c, qint32 i) const;
    void setMarket(const char *marketId);
    void setSinglePage(const char *marketId);

    std::array<QString *, SlotCount> m_slots;
    QStringList m_pages;
    std::array<QStringList, ColumnCount> m_columns;
    qint16 m_page = 0;
    NetFetch *m_fetch = nullptr;
};
