/*
 * Stores window references in vectors of guarded pointers, so a closed window reads back as
 * nullptr. The fixed table rejects slots out of range, and the growing table hands out the next
 * index.
 */
#include "windowslots.h"

qint32 FormCount = 0;
qint32 BrowserCount = 0;
qint32 ChartCount = 0;

bool WindowSlots::set(qint32 slot, QObject *window)
{
    if (!inRange(slot))
        return false;
    m_slots[slot] = window;
    return true;
}

QObject *WindowSlots::at(qint32 slot) const
{
    return inRange(slot) ? m_slots.at(slot).data() : nullptr;
}

qint32 GrowingWindowSlots::append(QObject *window)
{
    m_slots.append(window);
    return qint32(m_slots.size() - 1);
}

QObject *GrowingWindowSlots::at(qint32 slot) const
{
    return slot >= 0 && slot < m_slots.size() ? m_slots.at(slot).data() : nullptr;
}
