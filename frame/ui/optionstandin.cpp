/*
 * Builds and runs the options dialog for the home page and the three home-trade pages. The
 * constructor lays out the widgets, loads the saved home page into the boxes and the preview, and
 * loads the home-trade texts into two arrays held by the dialog. Slots 1 to 3 of those arrays
 * follow combo entries 0 to 2. The `m_filling` flag separates boxes filled by code from edits made
 * by the user, so only user edits are written back to the current slot. Nothing is saved until OK,
 * which writes the home page and all three home-trade slots and then accepts; Cancel rejects and
 * saves nothing.
 */
#include "optionstandin.h"

#include "forms.h"
#include "mdikabrelo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

frmOptionStandIn::frmOptionStandIn(const QString &currentURL, const QString &currentName, QWidget *parent)
    : QDialog(parent)
    , m_currentURL(currentURL)
    , m_currentName(currentName)
{
    setObjectName(QStringLiteral("frmOption"));
    Forms::load(this);
    setWindowTitle(QStringLiteral("ｵﾌﾟｼｮﾝ"));

    auto *home = new QGroupBox(QStringLiteral("ホーム"));
    txtHome = new QLineEdit;
    txtHome->setObjectName(QStringLiteral("txtHome"));
    txtName = new QLineEdit;
    txtName->setObjectName(QStringLiteral("txtName"));
    cmdNow = new QPushButton(QStringLiteral("現在のページを設定"));
    cmdNow->setObjectName(QStringLiteral("cmdNow"));
    WebHome = new QWebEngineView;
    WebHome->setObjectName(QStringLiteral("WebHome"));
    WebHome->setMinimumSize(360, 160);
    auto *homeForm = new QFormLayout;
    homeForm->addRow(QStringLiteral("設定URL"), txtHome);
    homeForm->addRow(QStringLiteral("ホーム名称"), txtName);
    auto *homeLayout = new QVBoxLayout(home);
    homeLayout->addWidget(WebHome, 1);
    homeLayout->addLayout(homeForm);
    homeLayout->addWidget(cmdNow, 0, Qt::AlignRight);

    auto *trade = new QGroupBox(QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ"));
    cmbHome = new QComboBox;
    cmbHome->setObjectName(QStringLiteral("cmbHome"));
    txtHTurl = new QLineEdit;
    txtHTurl->setObjectName(QStringLiteral("txtHTurl"));
    txtHTname = new QLineEdit;
    txtHTname->setObjectName(QStringLiteral("txtHTname"));
    auto *tradeForm = new QFormLayout(trade);
    tradeForm->addRow(cmbHome);
    tradeForm->addRow(QStringLiteral("設定URL"), txtHTurl);
    tradeForm->addRow(QStringLiteral("ホームトレードページ名称"), txtHTname);

    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(home, 1);
    layout->addWidget(trade);
    layout->addLayout(buttons);

    QString name;
    // Get_Home returns the address and hands back the name through its argument.
    const QString address = Get_Home(name);
    txtHome->setText(address);
    txtName->setText(name);
    navigatePreview(address);

    // Both arrays are filled before the combo gets its entries, because the first call to
    // cmbHome_Click reads from them.
    Get_HomeTrade(HomeTradeURLs, HomeTradeNames);
    m_filling = true;
    cmbHome->addItems({QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ①"), QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ②"), QStringLiteral("ﾎｰﾑﾄﾚｰﾄﾞ③")});
    m_filling = false;
    // The change signal is only connected further down, so slot 1 is loaded into the boxes by this
    // explicit call.
    cmbHome->setCurrentIndex(0);
    cmbHome_Click();

    // Edits stay with their slot while the user switches between the three.
    connect(cmbHome, &QComboBox::currentIndexChanged, this, [this] { cmbHome_Click(); });
    // The slot is the combo index plus one: entry ② (index 1) writes element 2. While
    // cmbHome_Click is filling the boxes, `m_filling` stops this handler from writing the old box
    // text over the array.
    connect(txtHTurl, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_filling && cmbHome->currentIndex() >= 0)
            HomeTradeURLs[size_t(cmbHome->currentIndex() + 1)] = text;
    });
    connect(txtHTname, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_filling && cmbHome->currentIndex() >= 0)
            HomeTradeNames[size_t(cmbHome->currentIndex() + 1)] = text;
    });
    // The preview follows the typed address only when Return is pressed, not on every keystroke.
    connect(txtHome, &QLineEdit::returnPressed, this, [this] { navigatePreview(txtHome->text()); });
    connect(cmdNow, &QPushButton::clicked, this, &frmOptionStandIn::cmdNow_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptionStandIn::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmOptionStandIn::navigatePreview(const QString &address)
{
    // fromUserInput gives a bare host name the http scheme, and a local path becomes a file URL.
    // Only http and https addresses reach the preview; any other address leaves the page already
    // shown.
    const QUrl url = QUrl::fromUserInput(address);
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        WebHome->setUrl(url);
}

void frmOptionStandIn::cmbHome_Click()
{
    // With no current entry the index is -1, which gives slot 0, and this returns without touching
    // the boxes.
    const int slot = cmbHome->currentIndex() + 1;
    if (slot < 1 || slot > 3)
        return;
    m_filling = true;
    txtHTurl->setText(HomeTradeURLs[size_t(slot)]);
    txtHTname->setText(HomeTradeNames[size_t(slot)]);
    m_filling = false;
}

void frmOptionStandIn::cmdNow_Click()
{
    // Only the boxes and the preview change here; the page is stored only when OK is pressed.
    txtHome->setText(m_currentURL);
    txtName->setText(m_currentName);
    navigatePreview(m_currentURL);
}

void frmOptionStandIn::cmdOK_Click()
{
    Save_Home(txtHome->text(), txtName->text());
    // All three slots are saved, including those the user never selected, with whatever the arrays
    // held.
    Save_HomeTrade(HomeTradeURLs, HomeTradeNames);
    accept();
}

void showOptionsDialog(mdiKabrelo *frame, const QString &currentURL, const QString &currentName)
{
    // The dialog lives on the stack with the frame as its parent, so it is destroyed when exec
    // returns.
    frmOptionStandIn dialog(currentURL, currentName, frame);
    dialog.exec();
}
