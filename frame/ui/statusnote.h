#pragma once
#include "mdikabrelo.h"
#include "statuspanels.h"

#include <QPointer>
#include <QString>

// What a frame command that works for a while shows in the message panel
// (panel 3): the text the panel showed is remembered, the command's own text
// shown, and the remembered text put back when the note goes.
// The remembered text is often the title of the active browser window. When
// another child window became active meanwhile (the board or page the command
// opened) and the switch wrote the panel (the browser that stepped back
// cleared it, a browser that came forward showed its title), the panel is
// the windows' again: the old title is not put back over them.
class StatusNote
{
public:
    StatusNote(mdiKabrelo *frame, const QString &text)
        : m_frame(frame)
    {
        if (!m_frame || !m_frame->Status)
            return;
        m_saved = m_frame->Status->panelText(3);
        m_shown = text;
        m_switches = m_frame->childSwitches();
        m_frame->Status->setPanelText(3, text);
    }
    ~StatusNote()
    {
        if (!m_frame || !m_frame->Status)
            return;
        if (m_frame->childSwitches() != m_switches && m_frame->Status->panelText(3) != m_shown)
            return;
        m_frame->Status->setPanelText(3, m_saved);
    }
    StatusNote(const StatusNote &) = delete;
    StatusNote &operator=(const StatusNote &) = delete;

private:
    QPointer<mdiKabrelo> m_frame;
    QString m_saved;
    QString m_shown;
    quint64 m_switches = 0;
};
