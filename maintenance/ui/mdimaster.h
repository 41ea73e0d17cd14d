#pragma once
#include "csvoutput.h"

#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace Vesslor {

class frmDetail;

// Vesslor's frame: the year box and the date or stock list on the left, the
// detail windows beside them, and the menus and toolbar that list, open,
// edit, delete, back up, restore and write out the yearly price tables.
class mdiMaster : public QMainWindow
{
    Q_OBJECT
public:
    explicit mdiMaster(QWidget *parent = nullptr);
    ~mdiMaster() override;

    // The load: opens kabu.mdb of the program folder and fills the year box.
    // Without the database it says so and stays open, empty.
    void Form_Load();

    // How the frame asks the desktop to open a file, a folder or a mail
    // address (tests put a recorder here).
    using UrlOpener = std::function<bool(const QUrl &)>;
    static void setUrlOpener(UrlOpener opener);
    // How the frame asks for a folder: the prompt and the initial folder in,
    // the chosen folder out ("" on cancel). The folder browser by default.
    using FolderChooser = std::function<QString(const QString &prompt, const QString &initial)>;
    static void setFolderChooser(FolderChooser chooser);

    // State the commands work on.
    int ListMode = 0;
    bool DatabaseOpened = false;
    QString OutputFolder;
    CsvOutput::ColumnFlags ColumnFlags;

    // Left panel.
    QWidget *picMaster = nullptr;
    QComboBox *cmbYear = nullptr;
    QTreeWidget *lvwMaster = nullptr;
    QWidget *picSep = nullptr;
    QLabel *imgSep = nullptr;
    QMdiArea *mdiArea = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QLabel *picMail = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    // Menu entries.
    QAction *mnuDopen = nullptr, *mnuDdelete_line = nullptr, *mnuDelete_all = nullptr, *mnuDbackup = nullptr,
            *mnuDimport = nullptr, *mnuDend = nullptr;
    QAction *mnuVymd = nullptr, *mnuVscode = nullptr, *mnuVout = nullptr, *mnuVdetail = nullptr,
            *mnuVtool = nullptr, *mnuVstatus = nullptr;
    QAction *mnuWud = nullptr, *mnuWlf = nullptr, *mnuWlap = nullptr, *mnuWicon = nullptr;
    QAction *mnuHhelp = nullptr, *mnuHabout = nullptr;
    QMenu *mnuW = nullptr;
    // Toolbar buttons by key, and the delete button's menu entries.
    QToolButton *toolButton(const QString &key) const;
    QAction *deleteLineEntry = nullptr, *deleteAllEntry = nullptr;

    // The left list.
    bool SetNen();
    void SetDayData(const QString &year);
    void SetSCodeData(const QString &year);
    void ChangeStype(int mode);
    void cmbYear_Click();
    QString selectedYear() const;

    // Commands.
    void mnuDopen_Click();
    void mnuVdetail_Click();
    void mnuDdelete_line_Click();
    void mnuDelete_all_Click();
    void mnuDbackup_Click();
    void mnuDimport_Click();
    void mnuVout_Click();
    void mnuHhelp_Click();
    void mnuHabout_Click();
    void picMail_Click();
    void mnuVtool_Click();
    void mnuVstatus_Click();
    void toolbarButtonClick(const QString &key);
    void toolbarMenuClick(const QString &key);

    // The active detail window, if the active child is one.
    frmDetail *activeDetail() const;
    // The window being filled by the last Open.
    QPointer<frmDetail> lastOpened;

    // The splitter's drag, in the panel's pixels.
    void splitterDrag(int xInGrip);
    void splitterRelease();

    static QString mailAddress();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildPanel();
    void detailActivated(QMdiSubWindow *sub);
    void setDetailCommands(bool on);
    void setStatus(const QString &text);
    QString chooseFolder(const QString &prompt);
    void systemError(const QString &procedure, const QString &error);
    void closeWindowsOf(bool dateMode, const QDate &day, const QStringList &codes);

    QToolButton *m_btnYmd = nullptr, *m_btnScode = nullptr;
    bool m_closing = false;
    bool m_dragging = false;
};

} // namespace Vesslor
