#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The start-up tips ("ワンポイント・アドバイス"): eleven pages shown one after the
// other. The frame shows it at start unless "StartInfo" of section "Open" is
// set; the Help menu shows it with the check box hidden. As it closes, the
// check box's state becomes "StartInfo" ("1" ticked, "0" not), but only when
// the box was offered: opened from the Help menu it leaves the user's earlier
// choice alone.
class frmInfo : public QDialog
{
    Q_OBJECT
public:
    explicit frmInfo(QWidget *parent = nullptr);
    ~frmInfo() override;

    QGroupBox *fraInfo = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lblInfo = nullptr;
    QCheckBox *chkVisible = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdClose = nullptr;

    static constexpr int PageCount = 11;
    // The pages, lines joined by CR LF.
    static QStringList pages();

    // Turns to the next page; past the last page the window closes.
    void Show_Next();
    int page() const { return m_page; }

    // The Help menu's showing: the check box hidden, modal.
    static void showFromHelpMenu(QWidget *parent);

public slots:
    void done(int result) override;

private:
    void showPage();
    QStringList m_pages;
    qint16 m_page = 0;
};
