/*
 * Checks how the interface font is chosen from a list of faces and that widgets then draw kanji
 * with it. The second test looks at the glyph runs of a text layout, since a font can name one
 * face while its glyphs come from another.
 */
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QMenu>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "shell/InterfaceFont.h"

namespace {

// The face that really draws `text` in `font` (fontconfig may fall back to another face per glyph).
QStringList FacesDrawing(const QString& text, const QFont& font)
{
    // Glyph runs exist once a line has been laid out, so the layout is completed before they are
    // read.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    return faces;
}

// Restores the application font after a test.
struct KeepApplicationFont {
    // Read when the object is built, so the object must exist before a test changes the
    // application font.
    QFont saved = QApplication::font();
    ~KeepApplicationFont() { QApplication::setFont(saved); }
};

}  // namespace

TEST(InterfaceFont, TheFirstInstalledFaceOfTheListIsChosen)
{
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    EXPECT_EQ(torva::FirstInstalledFace({QStringLiteral("No Such Face 1"), installed}), installed);
    // Case is ignored in the match, and the name comes back as spelled in the list, not as
    // installed.
    EXPECT_EQ(torva::FirstInstalledFace({installed.toUpper()}), installed.toUpper());
    EXPECT_TRUE(torva::FirstInstalledFace({QStringLiteral("No Such Face 1"), QStringLiteral("No Such Face 2")}).isEmpty());
    EXPECT_TRUE(torva::FirstInstalledFace({}).isEmpty());
    EXPECT_EQ(torva::JapaneseInterfaceFaces().value(0), QStringLiteral("Noto Sans CJK JP"));
}

TEST(InterfaceFont, KanjiOfEveryWidgetAreDrawnInTheJapaneseFace)
{
    const QString face = torva::FirstInstalledFace(torva::JapaneseInterfaceFaces());
    if (face.isEmpty())
        GTEST_SKIP() << "no Japanese face installed (tools/setup.sh installs one)";
    KeepApplicationFont keep;
    const qreal size = QApplication::font().pointSizeF();
    EXPECT_EQ(torva::UseJapaneseInterfaceFont(), face);
    // Switching the face must leave the text size alone.
    EXPECT_EQ(QApplication::font().pointSizeF(), size);
    QLabel label(QStringLiteral("平面直角座標系番号 骨"));
    QMenu menu;
    for (QWidget* widget : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&menu)}) {
        EXPECT_EQ(QFontInfo(widget->font()).family(), face) << widget->metaObject()->className();
        // Every glyph of the kanji comes from the Japanese face itself, none from a fallback face.
        for (const QString& drawn : FacesDrawing(QStringLiteral("直骨角"), widget->font()))
            EXPECT_EQ(drawn, face) << widget->metaObject()->className();
    }
}
