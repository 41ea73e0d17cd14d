#pragma once
#include <QFont>
#include <QString>

// The face a font is drawn with, by the face's own (English) family name,
// whatever the locale: the font database shows a family under its Japanese
// name on a Japanese desktop ("IPA Pゴシック" for IPAPGothic).
QString drawnFace(const QFont &font);
