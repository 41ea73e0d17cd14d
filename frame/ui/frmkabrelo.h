#pragma once
#include <QUrl>
#include <QWidget>

class BrowserPage;
class QLabel;
class QProgressBar;
class QWebEngineView;

// The browser window: one web page over an address line with the secure-page
// sign and a progress bar. Whoever creates it sets its caption and tag and
// sends its page somewhere; the window lays itself out, follows the loading
// and switches the frame's menu groups.
class frmKabrelo : public QWidget
{
    Q_OBJECT
public:
    explicit frmKabrelo(QWidget *parent = nullptr);

    QWebEngineView *WebStock = nullptr;
    QLabel *txtURL = nullptr;
    QLabel *imgSec = nullptr;
    QLabel *picSec = nullptr;
    QProgressBar *prgNavigate = nullptr;

    // The slot number in the frame's table of browser windows, as text.
    QString Tag() const;
    void setTag(const QString &tag);

    // The shown page's title and address.
    QString LocationName() const;
    QString LocationURL() const;

    // What the frame's page commands call.
    void Navigate(const QString &address);
    void GoBack();
    void GoForward();
    void Stop();
    void Refresh();

    // Whether the address line's page counts as secure.
    static bool isSecureAddress(const QString &address);

    // The page control's events: a document (the page's or a frame's) has
    // completed; the download has come this far (a negative progress: it has ended).
    void WebStock_DocumentComplete(const QUrl &url);
    void WebStock_ProgressChange(int progress, int progressMax);

public slots:
    // The frame calls these as the window becomes and stops being its active child.
    void Form_Activate();
    void Form_Deactivate();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layoutControls();
    bool isFramesActiveChild() const;

    BrowserPage *m_page = nullptr;
    bool m_topLoading = false;
};
