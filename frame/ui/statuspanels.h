#pragma once
#include <QStatusBar>
#include <QVector>

class QLabel;
class QTimer;

// The frame's status bar `Status`: eight panels numbered from 1 — the date,
// the time, the message panel, the personal-data file's name, and the Caps,
// Num, Insert and Kana states. Panels lie side by side from the left with
// their own widths; the message panel's width is set by the frame.
class StatusPanels : public QStatusBar
{
    Q_OBJECT
public:
    explicit StatusPanels(QWidget *parent = nullptr);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    QLabel *panel(int panel) const;

    // The message panel's width in twips. The panel never pushes the panels
    // after it out of sight: it takes at most what they leave of the bar.
    void setMessagePanelWidth(qint32 twips);
    qint32 messagePanelWidth() const { return m_widths.at(2); }

    // The Insert state is the program's own: the Insert key switches it.
    bool insertMode() const { return m_insert; }
    void toggleInsert();

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshClockAndKeys();
    void layoutPanels();

    static constexpr int fileNamePanel = 4;

    QVector<QLabel *> m_panels;
    QString m_fileName; // panel 4's text as it was given
    QVector<qint32> m_widths; // twips, panel 1 at index 0
    QTimer *m_clock = nullptr;
    bool m_insert = false;
};
