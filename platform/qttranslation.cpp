#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's Japanese catalogue still files the kinds of the file list ("Folder",
// "File", "%1 File", "Drive") under the file dialog, where Qt 6 no longer
// asks for them: the lookup goes there, so that the choosers' kind column
// reads Japanese too.
class QtJapanese : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && qstrcmp(context, "QAbstractFileIconProvider") == 0)
            return QTranslator::translate("QFileDialog", sourceText, disambiguation, n);
        return text;
    }
};

} // namespace

bool QtTranslation::installJapanese()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    if (app->findChild<QTranslator *>(QStringLiteral("QtJapanese"), Qt::FindDirectChildrenOnly))
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QtJapanese(app);
    translator->setObjectName(QStringLiteral("QtJapanese"));
    // qtbase holds every dialog the programs use; qt_ja is the catalogue
    // that gathers all of Qt's modules, for an installation split otherwise.
    if (!translator->load(QStringLiteral("qtbase_ja"), folder) && !translator->load(QStringLiteral("qt_ja"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
