#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The fundamentals block of the printed chart page: the stock's row of
// SHIHYOU and the texts the page's header carries for it.
namespace ShihyouBlock {

// The fields the block prints; a Null field is nothing.
struct Row
{
    std::optional<double> STOCKS, TOTAL_PRICE, HAI, HPP, EPS, PER, ROE, BPS, PBR, YRO, GAK, ROA, SEPS, AEPS;
};

// The stock's row, looked up by its code.
struct Lookup
{
    bool queryFailed = false; // the table could not be read
    std::optional<Row> row;   // no row: the stock has no fundamentals
};
Lookup read(const QSqlDatabase &db, const QString &code);

// One text of the block: its line, its column in twips of paper width
// (atZero: at page x 0 exactly), caption or value font, and the text.
struct Text
{
    double y = 0;
    int twips = 0;
    bool atZero = false;
    bool value = false; // "ＭＳ ゴシック" bold; otherwise "ＭＳ 明朝"
    QString text;
};

// The block's texts in printing order. Without a row (the table could not be
// read) only the plain captions remain: every text built from a field is left out.
QList<Text> texts(const Row *row);

} // namespace ShihyouBlock
