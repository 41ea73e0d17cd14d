#pragma once
#include <QString>
#include <array>
#include <functional>

// basReg: the program's access to its per-user settings (under the running
// program's name) and to the machine registry, which it only reads.
//
// The writers return false when the store could not be written; none of the
// readers and writers reports anything itself.

// The home-trade pages and names, indexed 1 to 3 (index 0 is not used).
using HomeTradeTexts = std::array<QString, 4>;

// The top page of the default quote portal: the default home page and
// home-trade page.
QString defaultPortalTop();
// The name that goes with it.
inline const char *const kDefaultHomeName = "Yahooファイナンス";
inline const char *const kDefaultHomeTradeName = "ﾎｰﾑﾄﾚｰﾄﾞ";

// Section "Option"; an empty default reads as "0".
QString Get_Option(const QString &key, const QString &defaultText);
bool Save_Option(const QString &key, const QString &value);
// "Timeout" of "Option", default "60".
QString Get_Timeout();
bool Save_Timeout(const QString &value);
// Section "Excel", default "1".
QString Get_Excel(const QString &key);
bool Save_Excel(const QString &key, const QString &value);
// Section "Open", default "0".
QString Get_Open(const QString &key);
bool Save_Open(const QString &key, const QString &value);

// The home page's address; its window caption goes to `name`.
QString Get_Home(QString &name);
bool Save_Home(const QString &address, const QString &name);

// Fills the three home-trade addresses and names; returns address 1.
QString Get_HomeTrade(HomeTradeTexts &addresses, HomeTradeTexts &names);
// Writes the three pages and names and retitles the frame's home-trade entries.
bool Save_HomeTrade(const HomeTradeTexts &addresses, const HomeTradeTexts &names);

// The captions of home-trade entry k (1 to 3): the menu entry takes the access
// key A, B or C, while every entry of the toolbar's drop-down takes A.
QString homeTradeMenuCaption(int k, const QString &name);
QString homeTradeDropDownText(int k, const QString &name);

// The frame's side of the home-trade captions: sets the caption of menu entry
// mnuVHomeTrade<k> and the text of drop-down entry "HomeTrade<k>" of the
// toolbar button "HomeTrade". The frame registers it when it is built into
// the program; without it the captions go nowhere.
using HomeTradeTitler = std::function<void(int k, const QString &menuCaption, const QString &dropDownText)>;
void setHomeTradeTitler(HomeTradeTitler titler);
// Gives entries 1 to 3 the captions of names 1 to 3, in that order.
void titleHomeTradeEntries(const HomeTradeTexts &names);

// Reads value `valueName` of key `keyPath` below registry root `root`
// (HKEY_LOCAL_MACHINE is 0x80000002). True when it was read; a text value
// goes to KeyVal, a 32-bit number as its decimal text, and a value of any
// other type leaves KeyVal as passed. On a missing key or value KeyVal is
// emptied and the result is false.
bool GetKeyValue(quint32 root, const QString &keyPath, const QString &valueName, QString &KeyVal);
