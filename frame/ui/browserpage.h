#pragma once
#include <QUrl>
#include <QWebEnginePage>

// The page of a browser window. Besides the page itself it tells when a
// document has completed, the page's own or one of its frames': a script in
// the program's own isolated world reports each document's load. The report
// carries a key that only that script knows, so a page cannot pose as it.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit BrowserPage(QObject *parent = nullptr);

signals:
    // A frame's document (not the page's top document) has completed.
    void frameDocumentComplete(const QUrl &url);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    QString m_key;
};
