#pragma once
#include <QPointer>
#include <QString>

class QWidget;

// The folder browser that both programs share. Each setter stores one value
// for the browses that follow; nothing clears them, so a caller that sets only
// some of them inherits the others from the previous browse.
void Set_DirTitle(const QString &title);
void Set_DirOwner(QWidget *owner);
// The root of the tree; 0 is the whole file system (the desktop). Folder
// roots of the shell's item lists have no counterpart here, so every value
// shows the whole tree.
void Set_DirRoot(qint32 root);
void Set_DirInit(const QString &folder);

// Shows the browser modally with the initial folder selected and returns the
// chosen folder's path; "" when the user cancels or the choice is no folder.
// With `anyName`, for a caller that opens folders through FolderEntries, the
// folders whose names Qt cannot read (named in code page 932) are listed
// and chosen too, and such a choice comes back as FolderEntries shows it;
// other callers, which open folders by Qt's reading, are offered only those.
QString Browse_Folder(bool anyName = false);

// The values the next browse will use (DirFlags becomes 1 with the first
// browse: only file-system folders can be chosen).
struct DirSettings
{
    QString title;
    QPointer<QWidget> owner;
    qint32 root = 0;
    QString init;
    qint32 flags = 0;
};
DirSettings Get_DirSettings();
