#pragma once
#include "pricetables.h"

#include <QDate>
#include <QWidget>

class QTableWidget;

namespace Vesslor {

// A detail window: the price rows of one date or of one stock's year, in a
// grid. Its caption says what it shows ("yyyy年MM月dd日", or code + name +
// "_" + year + "年") and its tag names the table.
class frmDetail : public QWidget
{
    Q_OBJECT
public:
    explicit frmDetail(QWidget *parent = nullptr);
    ~frmDetail() override;

    QTableWidget *fgrDetail = nullptr;

    // What the window shows.
    void setDateWindow(const QString &table, const QDate &day);
    // `codes`: the stock's codes as its rows hold them, blanks and all (an
    // older register's "4321 " beside the 4321 of the rows stored since).
    void setStockWindow(const QString &table, const QStringList &codes, const QString &name, const QString &year);
    bool isDateWindow() const { return m_day.isValid(); }
    QDate day() const { return m_day; }
    // A stock window's codes as its rows hold them: the codes its rows are
    // looked up by, for the grid and for the output alike.
    QStringList codes() const { return m_codes; }
    QString table() const { return m_table; }

    // Fills the grid with the rows, replacing any shown.
    void setRows(const QList<PriceTables::GridRow> &rows);
    int currentDataRow() const; // -1 when none

    // Opens the record editor for the current row.
    void fgrDetail_DblClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_table;
    QDate m_day;
    QStringList m_codes;
};

} // namespace Vesslor
