#include "shell/PhraseBreaks.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Full-width characters 12 px wide, the others 6 px, as the program's font roughly measures them.
int Width(const QString& s)
{
    int w = 0;
    for (const QChar c : s)
        w += c.unicode() < 0x2000 ? 6 : 12;
    return w;
}

}  // namespace

TEST(PhraseBreaks, LinesBreakOnlyBetweenPhrases)
{
    const struct {
        const char16_t* text;
        int maxWidth;
        const char16_t* expected;
    } cases[] = {
        // The two sentences do not fit one line: the break comes after the first, not inside 下さい.
        {u"平面直角座標系番号の指定が間違っています。「現場設定」で指定して下さい。", 400,
         u"平面直角座標系番号の指定が間違っています。\n「現場設定」で指定して下さい。"},
        // What fits stays one line.
        {u"波形を削除しますか？", 400, u"波形を削除しますか？"},
        // The text's own breaks stay; each paragraph is packed by itself.
        {u"現在の現場位置で断層データを取得しています。\n\n変更しますか？", 400,
         u"現在の現場位置で断層データを取得しています。\n\n変更しますか？"},
        // A sentence wider than a line breaks after a comma or before an opening bracket; a closing
        // bracket and the full stop after it stay together.
        {u"下限スペクトルを設定します、照査用の（水平版）。", 200, u"下限スペクトルを設定します、\n照査用の（水平版）。"},
        {u"照査用の下限スペクトル（水平版）。", 150, u"照査用の下限スペクトル\n（水平版）。"},
        // Short sentences share a line as far as they fit.
        {u"保存しました。終了しますか？続けますか？", 200, u"保存しました。終了しますか？\n続けますか？"},
        // Before an opening bracket, and between words of Latin text without the blank at the end.
        {u"Cannot open the file", 80, u"Cannot open\nthe file"},
        // A path breaks after its separators.
        {u"/home/user/data/wave.csv", 72, u"/home/user/\ndata/\nwave.csv"},
        // A phrase longer than a line is the only thing broken between characters.
        {u"あいうえおかきくけこ", 60, u"あいうえお\nかきくけこ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(torva::BreakBetweenPhrases(QString::fromUtf16(c.text), Width, c.maxWidth), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

// However the lines fall, no character is lost or added but the breaks (and blanks at them).
TEST(PhraseBreaks, TextIsKeptWhole)
{
    const QString text = QStringLiteral(u"指定した現場位置に対して、地震動の超過確率をもとにランク付けして、断層名を表示します。"
                                        u"評価方法に関してはマニュアルを参照してください。");
    for (int maxWidth : {24, 100, 200, 400, 2000}) {
        const QString broken = torva::BreakBetweenPhrases(text, Width, maxWidth);
        EXPECT_EQ(QString(broken).remove(u'\n'), text) << maxWidth;
        for (const QString& line : broken.split(u'\n'))
            EXPECT_LE(Width(line), std::max(maxWidth, 12)) << maxWidth;
    }
}
