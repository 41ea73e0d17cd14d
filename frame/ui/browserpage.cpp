/*
 * A web page that installs a user script in the application world when it is built and filters
 * console messages. In a subframe, the script logs a random per-page key and the frame's address
 * on load. javaScriptConsoleMessage turns each such line into frameDocumentComplete and passes
 * every other message to the base class.
 */
#include "browserpage.h"

#include <QRandomGenerator>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {
const QString scriptName = QStringLiteral("kabrelo-document-complete");

QString makeKey()
{
    // Two 64-bit values from the system generator, written in base 36, form a key that page
    // content cannot predict.
    const quint64 a = QRandomGenerator::system()->generate64();
    const quint64 b = QRandomGenerator::system()->generate64();
    return QString::number(a, 36) + QString::number(b, 36);
}
}

BrowserPage::BrowserPage(QObject *parent)
    : QWebEnginePage(parent)
    , m_key(makeKey())
{
    QWebEngineScript script;
    script.setName(scriptName);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // Injecting at document creation puts the load listener in place before the frame's load event
    // can fire.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    // Only frames report: the top document's completion is the page's own
    // loadFinished.
    script.setSourceCode(QStringLiteral(
        "if (window !== window.top) window.addEventListener('load', function () {"
        " console.log('%1 ' + location.href); });").arg(m_key));
    scripts().insert(script);
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                           int lineNumber, const QString &sourceID)
{
    const QString prefix = m_key + QLatin1Char(' ');
    // Both tests must hold: the key prefix, and a source that is a user script.
    if (message.startsWith(prefix) && sourceID.startsWith(QLatin1String("userscript:"))) {
        // The text after "key " is the frame's location.href.
        emit frameDocumentComplete(QUrl(message.mid(prefix.size())));
        return;
    }
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}
