#pragma once
#include <QObject>
#include <QPointer>
#include <QVector>

// The frame's tables of open child windows. A slot refers to a window without
// owning it: the window lives until it is closed, and a slot used again simply
// drops the earlier reference. A slot whose window has closed reads as empty.
class WindowSlots
{
public:
    static constexpr qint32 size = 1000; // slots 0 to 999

    // Puts the window into the slot; false (nothing stored) outside 0 to 999.
    bool set(qint32 slot, QObject *window);
    QObject *at(qint32 slot) const;
    static bool inRange(qint32 slot) { return slot >= 0 && slot < size; }

private:
    QVector<QPointer<QObject>> m_slots = QVector<QPointer<QObject>>(size);
};

// The chart windows' table, which grows by one slot for every chart opened.
class GrowingWindowSlots
{
public:
    // Adds a slot at the end for the window; returns its number.
    qint32 append(QObject *window);
    QObject *at(qint32 slot) const;
    qint32 count() const { return qint32(m_slots.size()); }

private:
    QVector<QPointer<QObject>> m_slots;
};

// Program-wide slot counters. A caller that opens a window adds 1 to its
// counter and passes the new value as the slot; the frame's load and the group
// commands set them back to 0. ChartCount only grows during a run.
extern qint32 FormCount;
extern qint32 BrowserCount;
extern qint32 ChartCount;
