/*
 * Asks fontconfig for the family it matches to the application font's when the language is
 * English, then sets that family on the application font. The font's other attributes are carried
 * over.
 */
#include "platform/qt/interfacefont.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFont>

namespace qtplatform {

namespace {

// The family fontconfig chooses for the named one when the text is English.
QString LatinFamily(const QString& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().data()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("en"));
  // Both substitutions must come before FcFontMatch, which expects a pattern already completed by
  // the configuration's rules and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  QString chosen;
  FcChar8* name = nullptr;
  // The name points into match, so it is copied to a QString before match is destroyed.
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
    chosen = QString::fromUtf8(reinterpret_cast<const char*>(name));
  if (match)
    FcPatternDestroy(match);
  return chosen;
}

}  // namespace

void KeepLatinInterfaceFont() {
  QFont font = QApplication::font();
  QString family = LatinFamily(font.family());
  // Without a match the application font stays as it was.
  if (family.isEmpty())
    return;
  font.setFamily(family);
  QApplication::setFont(font);
}

}  // namespace qtplatform
