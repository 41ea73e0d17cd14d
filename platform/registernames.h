#pragma once
#include "filetext.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// What the register's names say of a file without a mark whose bytes read
// both as code page 932 and as UTF-8 (FileText::Decider). The files users
// import are mostly of stocks the register holds: a record whose name is
// the one the register holds for its code agrees with the register, and the
// reading of the file in which the names agree is the text.
//
// - A record agrees when its name holds a character beyond ASCII (a name of
//   ASCII reads alike both ways and tells nothing) and is the name the
//   register holds for the stock its code means: the code as the register
//   holds it (blanks around it dropped), else a stock of the same code once
//   case and width are folded (130a, "１３０Ａ" for 130A). Names compare as
//   the register holds them: blanks around them dropped, and the forms the
//   files give back as one with those a Linux input method types (～ and 〜,
//   ― and —, － and −, ...).
// - A stock-year file's records carry no code and no name: its stock is the
//   one its file name gives, and an item that is that stock's name (in a
//   heading, where a hand-made file puts it) agrees.
// - A reading stands when it has more than twice as many agreements as the
//   other: one agreement against none settles it. Where both readings agree
//   somewhere, the register holds a name garbled once (stored from a file
//   read the wrong way); there the clear majority still tells the text, and
//   a near balance is no evidence: the weighing decides, as it does for a
//   file of names the register does not hold.
//
// Each reading is walked once, record by record, with one lookup a record:
// linear in the file.
class RegisterNames
{
public:
    RegisterNames() = default;
    // The register's stocks: each code as the register holds it, with its name.
    explicit RegisterNames(const QHash<QString, QString> &registered);

    // Where a record's code and name stand: the items a record has, and the
    // code's and the name's places among them, counted from 0.
    struct Items
    {
        int perRecord = 0;
        int code = 0;
        int name = 1;
    };

    // Whether `name` is the register's name for the stock `code` means.
    bool agrees(QStringView code, QStringView name) const;
    // The records of `text` that agree.
    qsizetype agreements(const QString &text, const Items &items) const;
    // Which reading of a file of records laid out as `items` stands.
    FileText::Evidence evidence(const QString &codePage932, const QString &utf8, const Items &items) const;

    // The items of a stock-year file's text (`perRecord` a record) that are
    // the name of its stock, as the register holds it.
    static qsizetype itemsNamed(const QString &text, int perRecord, const QString &name);
    // Which reading of the stock-year file of the stock named `name` stands.
    static FileText::Evidence stockEvidence(const QString &codePage932, const QString &utf8, int perRecord,
                                            const QString &name);

    // Which reading stands, by each reading's agreements.
    static FileText::Evidence verdict(qsizetype codePage932, qsizetype utf8);

private:
    QHash<QString, QString> m_byCode;      // the code as held (trimmed) → the name as compared
    QHash<QString, QStringList> m_byKey;   // the code folded → the names of its stocks, as compared
};
