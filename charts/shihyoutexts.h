#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// The texts of the fundamentals panel: one stock's row of SHIHYOU, each
// figure in its format with its unit, ready for the panel's value labels.
namespace ShihyouTexts {

struct LabelText
{
    QString label; // the value label's name
    QString text;
};

enum class Result { Row, NoRow, Failed };

// Reads the row of `code` (as given, bound) and fills `texts` in the panel's
// order: lblSTOCKS, lblTOTAL_PRICE, lblHAI, lblHPP, lblEPS, lblPER, lblROE,
// lblBPS, lblPBR, lblYRO, lblGAK, lblROA, lblSEPS, lblAEPS, lblLastUpdate.
// A Null figure shows its unit alone. Failed: the statement failed or a
// field could not be read (the driver's text, if any, in *error); `texts`
// then holds the labels formatted before the fault.
Result read(const QSqlDatabase &db, const QString &code, QVector<LabelText> &texts, QString *error = nullptr);

// The value label names in the order above.
QVector<QString> labelNames();

// Number formats with grouped thousands or plain, a fixed count of
// decimals, halves away from zero: "#,##0" (0 decimals, grouped), "#,##0.00"
// (2, grouped), "0.00" (2, plain).
QString formatNumber(double v, int decimals, bool grouped);

}
