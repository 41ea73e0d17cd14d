#pragma once
#include <QImage>
#include <QWidget>
#include <functional>

class QLabel;

// The start-up window and the program's entry. Its first activation sizes it
// to its picture, centres it and runs the whole start-up: the screen copy and
// the wipe of the picture, the 4-second wait, the database check, the first
// half of the settings, the frame's load, the frame's home-trade captions, the
// second half of the settings and the look-up of an outside browser. Then it
// closes itself and shows the frame.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    // What the start-up does with the frame window mdiKabrelo. The frame is
    // built into the program by giving these steps (and the home-trade
    // captions through setHomeTradeTitler); a step left empty is skipped, and
    // with no frame the start-up ends after the settings.
    struct FrameSteps
    {
        // First use of the frame: creates mdiKabrelo and runs its load in full
        // (placement, first browser window, start-up tips) before it returns.
        std::function<void()> loadFrame;
        // The last step: the start-up window has closed; show the frame.
        std::function<void()> showFrame;
    };
    static void setFrameSteps(FrameSteps steps);

    // The program-wide reference to the start-up window; empty once it has closed.
    static frmSplash *current();

    // Picture box of 6435 x 3150 twips (429 x 210 pixels).
    static constexpr int kBoxWidth = 429;
    static constexpr int kBoxHeight = 210;
    // The start-up picture, 429 x 215 pixels; the box shows its top 210 rows.
    static QImage startupPicture();

    explicit frmSplash(QWidget *parent = nullptr);
    ~frmSplash() override;

    // The activation handler: size, centre, then the start-up.
    void Form_Activate();
    void activateWhenExposed(int triesLeft);
    void settleWindowSystem(bool shown);
    void Init_Application();

    // The window's persistent image: what it shows.
    const QImage &image() const { return m_image; }
    // The picture held by picMain, at the box's size.
    const QImage &boxImage() const { return m_box; }


protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void centreOnScreen();
    void copyScreen();
    void wipe();
    void showPicture();
    void waitFourSeconds();
    void lookUpNetscape();
    void refresh();

    QLabel *m_picMain = nullptr;
    QImage m_box;
    QImage m_image;
    QColor m_background;
    bool m_activated = false;
};
