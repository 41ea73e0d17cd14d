#pragma once
#include <QtGlobal>

// The runtime's 32-bit colour value: blue in bits 16 to 23, green in bits 8
// to 15, red in bits 0 to 7 ("&H000000FF" is pure red). A value with the top
// bit set names a system colour by its number in the low byte
// ("&H8000000C" is the application workspace).
namespace VbColor {

constexpr bool isSystemColor(qint32 value) { return (quint32(value) & 0x80000000u) != 0; }
constexpr int systemIndex(qint32 value) { return int(quint32(value) & 0xFFu); }
constexpr int red(qint32 value) { return int(quint32(value) & 0xFFu); }
constexpr int green(qint32 value) { return int((quint32(value) >> 8) & 0xFFu); }
constexpr int blue(qint32 value) { return int((quint32(value) >> 16) & 0xFFu); }
constexpr qint32 rgb(int r, int g, int b)
{
    return qint32(quint32(r & 0xFF) | quint32(g & 0xFF) << 8 | quint32(b & 0xFF) << 16);
}

// The system colours' numbers, as the runtime names them.
enum SystemColor {
    ScrollBars = 0, Desktop = 1, ActiveTitleBar = 2, InactiveTitleBar = 3, MenuBar = 4,
    WindowBackground = 5, WindowFrame = 6, MenuText = 7, WindowText = 8, TitleBarText = 9,
    ActiveBorder = 10, InactiveBorder = 11, ApplicationWorkspace = 12, Highlight = 13,
    HighlightText = 14, ButtonFace = 15, ButtonShadow = 16, GrayText = 17, ButtonText = 18,
    InactiveCaptionText = 19, ThreeDHighlight = 20, ThreeDDKShadow = 21, ThreeDLight = 22,
    InfoText = 23, InfoBackground = 24, HotLight = 26, GradientActiveTitleBar = 27,
    GradientInactiveTitleBar = 28, MenuHighlight = 29, MenuBarFace = 30,
};

}
