#pragma once
#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>

namespace Vesslor {

// Vesslor's start-up window: its picture, a banner that grows across it from
// the left, a 4-second wait, then the frame. The database is opened only by
// the frame, after the splash.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
    ~frmSplash() override;

    // The picture box picMain (6435 x 3150 twips) and the banner picMstr
    // (6375 x 1635 twips), in pixels.
    static constexpr int kMainWidth = 429;
    static constexpr int kMainHeight = 210;
    static constexpr int kBannerWidth = 425;
    static constexpr int kBannerHeight = 109;

    // The widths the banner is drawn at for a picture `mainWidth` pixels wide.
    static QList<int> revealWidths(int mainWidth);

    // The reveal, the wait and the hand-over.
    void Show_Splash();

    // What shows the frame once the splash has gone.
    void setShowFrame(std::function<void()> showFrame) { m_showFrame = std::move(showFrame); }
    // Called on every turn of the wait (the program naps; tests move the clock).
    void setWaitTurn(std::function<void()> turn) { m_waitTurn = std::move(turn); }

    const QImage &picture() const { return m_main; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static QImage mainPicture();
    static QImage bannerPicture();

    QImage m_main;
    QImage m_banner;
    bool m_started = false;
    std::function<void()> m_showFrame;
    std::function<void()> m_waitTurn;
};

} // namespace Vesslor
