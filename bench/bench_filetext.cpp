// Times how a file without a mark is told: day files of 4,000 rows whose
// bytes read both as code page 932 and as UTF-8, so that both readings are
// weighed whole. One in Shift-JIS with half-width names that also read as
// UTF-8 (NTTﾃｸHD), one in UTF-8 with Latin, Polish and Japanese names. The
// floor decodes the same bytes both ways and no more: the ratio is what the
// weighing adds, and a ratio that does not grow from 1,000 to 4,000 rows
// shows it linear in the file.
#include "benchratio.h"
#include "codepage932.h"
#include "filetext.h"

#include <QCoreApplication>
#include <cstdio>

using namespace BenchRatio;

namespace {

QByteArray dayFile(int rows, bool utf8)
{
    const QStringList names = utf8 ? QStringList{QStringLiteral("Nestlé"), QStringLiteral("Żabka"), QStringLiteral("三菱食品"),
                                                 QStringLiteral("Grupa Kęty"), QStringLiteral("日本ハム")}
                                   : QStringList{QStringLiteral("NTTﾃｸHD"), QStringLiteral("eﾃｸ"), QStringLiteral("ﾐｽﾞｷ"),
                                                 QStringLiteral("ABCﾐｽﾃｨHD"), QStringLiteral("ﾃｸNET")};
    QString text;
    for (int i = 0; i < rows; ++i)
        text += QStringLiteral("\"%1\",\"%2\",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"1\"\r\n")
                    .arg(QString::number(10000 + i), names.at(i % names.size()));
    return utf8 ? text.toUtf8() : CodePage932::encode(text);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const bool utf8 : {false, true}) {
        for (const int rows : {1000, 4000}) {
            const QByteArray bytes = dayFile(rows, utf8);
            const bool refused = !FileText::decode(bytes).refusal.isEmpty();
            if (!bytes.isValidUtf8() || refused != utf8) {
                std::fprintf(stderr, "the file of %d rows is not told as %s\n", rows, utf8 ? "UTF-8" : "Shift-JIS");
                return 1;
            }
            const QByteArray path = QStringLiteral("tell a day file of %1 rows, %2")
                                        .arg(rows)
                                        .arg(utf8 ? QStringLiteral("UTF-8 without a mark") : QStringLiteral("Shift-JIS that reads as UTF-8"))
                                        .toUtf8();
            compare(
                path.constData(),
                [&] {
                    return timeNs([&] {
                        for (int k = 0; k < 10; ++k)
                            FileText::decode(bytes);
                    });
                },
                [&] {
                    return timeNs([&] {
                        for (int k = 0; k < 10; ++k) {
                            CodePage932::decode(bytes);
                            QString::fromUtf8(bytes);
                        }
                    });
                },
                16.0);
        }
    }
    return 0;
}
