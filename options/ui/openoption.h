#pragma once
#include <QString>

class QWidget;

// Shows the options dialog modally over `owner`, built and filled afresh.
// selURL and selName: the page the user was looking at (a browser window's
// address and title, or else the stored home page), which the home page's
// "現在のページを設定" takes.
void showOptionDialog(QWidget *owner, const QString &selURL, const QString &selName);
