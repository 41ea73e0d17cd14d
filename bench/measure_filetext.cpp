// Measures how often a file without a mark is read in the wrong form, over
// every word list and dictionary given, and prints the figures per list and
// form. Not a benchmark of time and not part of ctest: test_filetext checks
// a fixed sample of the same forms; this runs them whole, over as many lists
// as there are (tools/measurefiletext.sh fetches and passes them).
//
//   measure_filetext [--most N] [--ipadic FOLDER] [--naist-jdic FILE]
//                    [--unidic LEX.CSV] [--skkdic SKK-JISYO] LIST...
//
// Each LIST is a word list, one word a line in UTF-8 (a folder: every file
// in it). Names are counted by their whole length (NTTﾄｽ: five). Words in
// UTF-8: per 1,000 names of three characters or more read
// as code page 932 (bound 1). Dictionaries: per 10,000 refused as UTF-8 in
// code page 932, and read as code page 932 in UTF-8 (bound 1). unidic's and
// SKK's readings are held apart: no weight was measured from them. A line
// ends in "OVER" where a bound is not held.
#include "readingmeasure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace ReadingMeasure;

namespace {

void print(const QString &source, const Form &form, bool utf8Side, qint64 per)
{
    const Tally &t = utf8Side ? form.utf8 : form.shiftJis;
    if (t.names[0] + t.names[1] == 0)
        return;
    const QString line = QStringLiteral("%1 | %2 | %3%4")
                             .arg(source, form.name,
                                  t.figures(utf8Side ? "UTF-8 read as code page 932" : "code page 932 refused as UTF-8", per),
                                  t.withinBounds(per)                ? QString()
                                  : t.withinWordBounds(per, false) ? QStringLiteral(" OVER (by words of 1-2 characters beside letters)")
                                                                   : QStringLiteral(" OVER"));
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    qsizetype most = 150000;
    QString ipadic, naist, unidic, skk;
    QStringList lists;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--most") && i + 1 < args.size())
            most = args.at(++i).toLongLong();
        else if (args.at(i) == QLatin1String("--ipadic") && i + 1 < args.size())
            ipadic = args.at(++i);
        else if (args.at(i) == QLatin1String("--naist-jdic") && i + 1 < args.size())
            naist = args.at(++i);
        else if (args.at(i) == QLatin1String("--unidic") && i + 1 < args.size())
            unidic = args.at(++i);
        else if (args.at(i) == QLatin1String("--skkdic") && i + 1 < args.size())
            skk = args.at(++i);
        else if (QFileInfo(args.at(i)).isDir())
            for (const QFileInfo &f : QDir(args.at(i)).entryInfoList(QDir::Files, QDir::Name))
                lists << f.filePath();
        else
            lists << args.at(i);
    }
    int over = 0;
    for (const auto &[name, dictionary] : {std::pair{QStringLiteral("mecab-ipadic"), ipadic.isEmpty() ? Dictionary() : ipadicWords(ipadic)},
                                           std::pair{QStringLiteral("naist-jdic"), naist.isEmpty() ? Dictionary() : naistJdicWords(naist)},
                                           std::pair{QStringLiteral("unidic (held apart)"), unidic.isEmpty() ? Dictionary() : unidicReadings(unidic)},
                                           std::pair{QStringLiteral("skkdic (held apart)"), skk.isEmpty() ? Dictionary() : skkReadings(skk)}}) {
        if (dictionary.words.isEmpty() && dictionary.readingTexts.isEmpty())
            continue;
        for (const Form &form : dictionaryForms(dictionary, 1)) {
            print(name, form, false, 10000);
            print(name, form, true, 10000);
            over += (form.shiftJis.withinBounds(10000) ? 0 : 1) + (form.utf8.withinBounds(10000) ? 0 : 1);
        }
    }
    const QStringList japanese = deliveredNames(QStringLiteral(KABRELO_DELIVERED_DB));
    for (const QString &path : lists) {
        const QStringList words = listedWords(path, most);
        if (words.isEmpty())
            continue;
        const QString source = QFileInfo(path).fileName() + QStringLiteral(" (%1 words)").arg(words.size());
        for (const Form &form : listForms(words, japanese)) {
            print(source, form, true, 1000);
            over += form.utf8.withinBounds(1000) ? 0 : 1;
        }
    }
    std::printf("%d forms over their bounds\n", over);
    return 0;
}
