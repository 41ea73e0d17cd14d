#pragma once
#include <QString>

// The user's special folders by their shell numbers: 5 the documents folder,
// 6 the Favorites folder (a "Favorites" folder in the user's data location,
// $XDG_DATA_HOME/Favorites, holding Internet-shortcut files).
// "" when the number is not one of these or when the Favorites folder does
// not exist; the documents folder's path comes back whether it exists or not.
QString Get_SpecialFolder(qint32 folder);
