#pragma once
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// Watches a window's paints between message boxes: once `answered` holds a
// box's text (answerInTurn fills it), each paint of the window while none of
// the program's boxes is open is noted with what `probe` tells at that moment
// (say, the rows stored so far). A window repainted before some work began
// shows a note taken before the work's first effect.
class PaintWitness : public QObject
{
public:
    PaintWitness(QWidget *window, std::shared_ptr<QStringList> answered, std::function<qint64()> probe);
    QList<qint64> notes;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<QStringList> m_answered;
    std::function<qint64()> m_probe;
};
