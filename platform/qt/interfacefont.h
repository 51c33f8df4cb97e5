// The interface font under any locale. Internal to platform/qt.
#pragma once

namespace qtplatform {

// Fontconfig resolves a font family for the locale's language, so that under a Japanese locale
// the interface font becomes a Japanese one for every text, Latin text too, and menus and buttons
// turn monospaced. This makes the application font the family the interface font resolves to for
// Latin text; Qt still falls back to a font with the glyphs for the Japanese texts.
void KeepLatinInterfaceFont();

}  // namespace qtplatform
