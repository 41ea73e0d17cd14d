/*
 * Reads and writes a window's placement through the settings store, converting pixels to twips,
 * with the primary screen's size as the default. Reading goes key by key through a reader that
 * stops at the first value that will not convert. Writing finds the window among the loaded forms
 * and stops at the first save that fails.
 */
#include "windowplacement.h"

#include "forms.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "twips.h"
#include "usermsgbox.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <optional>

namespace {

// Builds the error text: the message, a blank line, then the module and procedure lines. Style 16
// selects the critical picture.
void report(const QString &message, const char *procedure)
{
    const QString text = message + QStringLiteral("\r\n\r\n") + QStringLiteral("モジュール  ：Module1\r\n")
        + QStringLiteral("プロシージャ：") + QLatin1String(procedure);
    userMsgBox(text, 16, QStringLiteral("実行時エラー"), 0, 0);
}

// With no primary screen this gives an empty size, so the Width and Height defaults become 0.
QSize screenTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize px = screen->geometry().size();
    return {Twips::fromPixels(px.width()), Twips::fromPixels(px.height())};
}

// Stops at the first value that will not convert; what was read stays read.
struct Reader
{
    const QString &section;
    bool ok = true;

    // Once a read has failed, later keys are not read at all, so their outputs keep the caller's
    // values. A failed conversion sets ok to false.
    std::optional<qint32> int32(const char *key, const QString &defaultText)
    {
        if (!ok)
            return std::nullopt;
        const auto v = settingToInt32(
            SettingsStore::GetSetting(SettingsStore::currentProgram(), section, QLatin1String(key), defaultText));
        ok = v.has_value();
        return v;
    }
};

// The program's loaded windows in load order: the first of that name counts.
QWidget *openWindowNamed(const QString &name)
{
    for (QWidget *w : Forms::all())
        if (Forms::name(w) == name)
            return w;
    return nullptr;
}

}

void Load_RegValue(const QString &section, qint32 &Left, qint32 &Top, qint32 &Width, qint32 &Height,
                   quint8 &WindowState)
{
    const QSize screen = screenTwips();
    Reader read{section};
    if (const auto state = read.int32("WindowState", QStringLiteral("2"))) {
        // A state that converts but lies outside 0 to 255 also fails the read, so Left, Top, Width
        // and Height stay unread.
        if (*state < 0 || *state > 255)
            read.ok = false; // does not fit the byte
        else
            WindowState = quint8(*state);
    }
    if (const auto v = read.int32("Left", QStringLiteral("0")))
        Left = *v;
    if (const auto v = read.int32("Top", QStringLiteral("0")))
        Top = *v;
    if (const auto v = read.int32("Width", QString::number(screen.width())))
        Width = *v;
    if (const auto v = read.int32("Height", QString::number(screen.height())))
        Height = *v;
    if (!read.ok)
        report(QStringLiteral("レジストリ読込中にエラーが発生しました。"), "Load_RegValue");
}

void Save_RegValue(const QString &section)
{
    QWidget *window = openWindowNamed(section);
    if (!window) {
        report(QStringLiteral("レジストリ登録中にエラーが発生しました。"), "Save_RegValue");
        return;
    }
    // When minimised, nothing is written and no report is made, so the last saved placement stays.
    if (window->isMinimized())
        return;
    // A full-screen window is saved as maximised, state 2.
    const int state = (window->isMaximized() || window->isFullScreen()) ? 2 : 0;
    QList<QPair<const char *, qint32>> values{{"WindowState", state}};
    // A maximised window keeps the normal placement saved last.
    if (state == 0)
        values << qMakePair("Left", Twips::fromPixels(window->pos().x()))
               << qMakePair("Top", Twips::fromPixels(window->pos().y()))
               << qMakePair("Width", Twips::fromPixels(window->width()))
               << qMakePair("Height", Twips::fromPixels(window->height()));
    for (const auto &[key, value] : values) {
        // Keys are written in order, WindowState first. A failure stops at that key: the earlier
        // keys stay written and the later ones keep their old values.
        if (!SettingsStore::SaveSetting(SettingsStore::currentProgram(), section, QLatin1String(key), QString::number(value))) {
            report(QStringLiteral("レジストリ登録中にエラーが発生しました。"), "Save_RegValue");
            return;
        }
    }
}
