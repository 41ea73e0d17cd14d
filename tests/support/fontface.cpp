/*
 * Asks fontconfig for every installed font of the family that Qt actually resolved, and returns
 * the family name tagged with the language en. When no English name is found, Qt's family name
 * comes back unchanged.
 */
#include "fontface.h"

#include <QFontInfo>

#include <fontconfig/fontconfig.h>

QString drawnFace(const QFont &font)
{
    const QString family = QFontInfo(font).family();
    QString face = family;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    // Every font of the family carries its names in several languages; the
    // English one is the face's own.
    for (int i = 0; fonts && i < fonts->nfont && face == family; ++i) {
        FcChar8 *name = nullptr;
        FcChar8 *lang = nullptr;
        // Family names and their language tags are parallel lists: index k of FC_FAMILYLANG labels
        // index k of FC_FAMILY. The outer loop stops once an English name differs from Qt's.
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILYLANG, k, &lang) == FcResultMatch
                && qstrcmp(reinterpret_cast<const char *>(lang), "en") == 0) {
                face = QString::fromUtf8(reinterpret_cast<const char *>(name));
                break;
            }
        }
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return face;
}
