#pragma once
#include "mdikabrelo.h"
#include "statuspanels.h"

#include <QPointer>
#include <QString>

// What a frame command that works for a while shows in the message panel
// (panel 3): the text the panel showed is remembered, the command's own text
// shown, and the remembered text put back when the note goes.
class StatusNote
{
public:
    StatusNote(mdiKabrelo *frame, const QString &text)
        : m_frame(frame)
    {
        if (!m_frame || !m_frame->Status)
            return;
        m_saved = m_frame->Status->panelText(3);
        m_frame->Status->setPanelText(3, text);
    }
    ~StatusNote()
    {
        if (m_frame && m_frame->Status)
            m_frame->Status->setPanelText(3, m_saved);
    }
    StatusNote(const StatusNote &) = delete;
    StatusNote &operator=(const StatusNote &) = delete;

private:
    QPointer<mdiKabrelo> m_frame;
    QString m_saved;
};
