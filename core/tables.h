#pragma once
#include "schema.h"

// The layouts of the tables the program creates in kabu.mdb. Their names,
// field order and types are a storage format shared with Vesslor.
namespace Tables {
TableDef zaraba(const QString &name = QStringLiteral("ZARABA")); // ZARABA and ZARABA_NEW
TableDef importYmd();
// The import's record of the files it imported whole (ImportLog). DIGEST,
// SEEN and OWED came after the first four: an older database gets them
// added, and an older copy of either program reads the table as it did.
TableDef importFile();
// The fields of importFile() that a table made before them may lack.
QList<FieldDef> importFileLaterFields();
TableDef priceList(const QString &name); // PRICE_LIST + year
TableDef priceListWeek();
TableDef shihyou();
TableDef brainKind();
TableDef brainData();
// The secondary indexes of the week table, in the order they are made.
QStringList priceListWeekIndexSql();
// The two secondary indexes of a yearly price table.
QStringList priceListIndexSql(const QString &name);
// True for "PRICE_LIST" followed by exactly four digits (any letter case).
bool isPriceListName(const QString &name);
QString priceListName(int year);
}
