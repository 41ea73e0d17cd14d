#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;

// Walks the texts a user reads in a window as it stands (labels, buttons,
// options, frame captions and tabs that are visible in it; a text box scrolls
// what is typed into it and is left out) and tells
// each one that does not show whole in its control by its font's metrics, or
// that is set below 8 points. A fault reads "window/control: what is wrong".
//
// `exempt` names controls whose text is cut on purpose, by objectName or by
// "window/objectName", each with the reason; they are skipped.
QStringList textFaults(const QWidget *window, const QHash<QString, QString> &exempt = {});

// Whether a caption reads as English: a word of two letters or more with a
// small letter in it ("Pages", "Save page"). Capitals alone ("PDF", "OK",
// "CSV") are names, not English; "&" marks are left out.
bool readsAsEnglish(QString caption);
