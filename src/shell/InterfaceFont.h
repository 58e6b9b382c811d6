#pragma once
// The typeface of the user interface. Fontconfig picks the face for a kanji by the locale and by the
// fonts installed, so with a Chinese face present 骨 or 直 may take their Chinese forms; a Japanese
// face set for the whole interface keeps the Japanese forms under every locale.
#include <QString>
#include <QStringList>

namespace torva {

// The Japanese faces in the order of preference; the set-up installs the first.
QStringList JapaneseInterfaceFaces();

// The first face of `preferred` that is installed; empty when none is.
QString FirstInstalledFace(const QStringList& preferred);

// Makes the first installed Japanese face the application's font (every widget class), keeping the
// platform's size. Returns the face; empty when none is installed, and the platform's font, chosen
// through fontconfig, stays. Call after the application object exists and before any window.
QString UseJapaneseInterfaceFont();

}  // namespace torva
