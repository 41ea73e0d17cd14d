#pragma once
#include <QObject>
#include <QString>

class QComboBox;
class QWidget;

// The position (from 0, in load order) of the first loaded window that matches:
//   mode 1: Name and Tag equal to those of the active window (text unused),
//   mode 2: Name equal to text,
//   mode 3: Caption equal to text.
// -1 when none matches, for any other mode, and in mode 1 without an active
// window: a match at position 0 is told apart from no match.
qint32 Find_Form(qint32 mode, const QString &text = QString());

// True while any price board ("frmPrice") is loaded.
bool Is_PriceBoardOpen();

// Empties the list and fills it with the nine sub-chart entries of the daily
// chart for the short and long moving-average periods (the program-wide
// Idou_Tan and Idou_Cyou). Selects nothing.
void Set_SubChartList(QComboBox *list, qint32 idouTan, qint32 idouCyou);

// The market and industry condition from the two filter lists (see the
// headless Make_MarketWhere for the fragment).
QString Make_MarketWhere(const QComboBox *market, const QComboBox *industry, const QString &prefix = QString());

// The key filter of a numeric text box: typed characters pass only where
// Check_NumKey lets them (digits, backspace, tab, enter). Keys that type
// nothing (arrows, Delete) and shortcuts with Ctrl pass untouched.
class NumKeyFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Filters `box`'s keys for as long as the box lives.
    static void install(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
