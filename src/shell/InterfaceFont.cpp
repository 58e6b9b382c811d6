/*
 * Looks for the first face of a fixed preference list that the font database knows and makes it
 * the application's font. Without a match the font stays as it was and the caller gets an empty
 * string.
 */
#include "shell/InterfaceFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace torva {

QStringList JapaneseInterfaceFaces()
{
    return {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"), QStringLiteral("Source Han Sans JP"),
            QStringLiteral("IPAexGothic"),      QStringLiteral("IPAGothic"),    QStringLiteral("TakaoGothic"),
            QStringLiteral("VL Gothic")};
}

QString FirstInstalledFace(const QStringList& preferred)
{
    const QStringList installed = QFontDatabase::families();
    // The outer loop runs over the preferences, so their order decides and not that of the
    // database.
    for (const QString& face : preferred)
        if (installed.contains(face, Qt::CaseInsensitive))
            return face;
    return {};
}

QString UseJapaneseInterfaceFont()
{
    const QString face = FirstInstalledFace(JapaneseInterfaceFaces());
    if (face.isEmpty())
        return {};
    // Starting from the present font keeps its other properties; just the family changes.
    QFont font = QApplication::font();
    font.setFamilies({face});
    // Without a class name this also replaces the fonts the platform gives single widget classes.
    QApplication::setFont(font);
    return face;
}

}  // namespace torva
