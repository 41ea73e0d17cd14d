#pragma once
#include <QSize>
#include <QString>

// What the frame reads from and writes to the per-user settings store
// (Kabrelo.ini): its placement, the home page, the start-up tips switch, the
// personal-data file's name and the board size.
namespace FrameSettings {

// A window placement: left, top, width and height in twips and the window
// state (0 normal, 1 minimised, 2 maximised).
struct Placement
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 height = 0;
    quint8 windowState = 2;
};

// The placement stored in the section named after the window. With nothing
// stored the window opens maximised over the whole screen (screen size in
// twips). A stored text that is no number leaves that value at its default.
Placement loadPlacement(const QString &section, qint32 screenWidth, qint32 screenHeight);
// A minimised window writes nothing; otherwise its state is written, and its
// left, top, width and height only in the normal state, so a maximised window
// keeps the normal placement saved last.
void savePlacement(const QString &section, const Placement &placement);

// The home page's address; its name through `name`.
QString homePage(QString *name);
// The default home page: the default quote portal's top page.
QString defaultHomeAddress();
// A key of section "Open" (default "0").
QString openValue(const QString &key);
// A stored switch read as a truth value: a number other than 0, or "True",
// is true; "False", 0 and any other text are false.
bool truthValue(const QString &text);

// The personal-data file's name shown in status panel 4 ("Profile"/"Default").
QString profileName();
void saveProfileName(const QString &name);

// BordWidth and BordHeight of the board size preset "BordSize"; 0 x 0 when
// the stored preset is none of the four.
QSize boardSize();

} // namespace FrameSettings
