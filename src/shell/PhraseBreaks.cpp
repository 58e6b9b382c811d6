#include "shell/PhraseBreaks.h"

#include <QStringList>

namespace torva {
namespace {

using Width = std::function<int(const QString&)>;

// A line never starts with these: they close what stands before them.
bool ClosesPhrase(QChar c) { return QStringLiteral("。、，．,.」』）)】〕：:？！?!ー・").contains(c); }

// Whether a line may break between `before` and `next`: after a sentence (level 0); after a comma,
// a colon, a blank or a path separator, or before an opening bracket (level 1).
bool BreakAllowed(QChar before, QChar next, int level)
{
    if (ClosesPhrase(next))
        return false;
    if (QStringLiteral("。？！?!").contains(before) || ((before == u' ' || before == u'　') && level == 0))
        return true;
    return level >= 1 && (QStringLiteral("、，,：: 　/\\").contains(before) || QStringLiteral("「『（(【〔").contains(next));
}

// The text cut where a line may break at the level.
QStringList Units(const QString& text, int level)
{
    QStringList units;
    QString current;
    for (const QChar c : text) {
        if (!current.isEmpty() && BreakAllowed(current.back(), c, level)) {
            units << current;
            current.clear();
        }
        current += c;
    }
    if (!current.isEmpty())
        units << current;
    return units;
}

// Adds the text to the lines: sentence by sentence while they fit a line, a sentence wider than a
// line phrase by phrase, and a phrase wider than a line character by character.
void Pack(const QString& text, int level, const Width& width, int maxWidth, QStringList& lines)
{
    const QStringList units = level <= 1 ? Units(text, level) : QStringList(text.begin(), text.end());
    for (const QString& unit : units) {
        if (level < 2 && width(unit) > maxWidth && unit.size() > 1) {
            Pack(unit, level + 1, width, maxWidth, lines);
            continue;
        }
        if (!lines.back().isEmpty() && width(lines.back() + unit) > maxWidth)
            lines << QString();
        lines.back() += unit;
    }
}

QString PackParagraph(const QString& paragraph, const Width& width, int maxWidth)
{
    QStringList lines{QString()};
    Pack(paragraph, 0, width, maxWidth, lines);
    for (QString& l : lines)
        while (l.size() > 1 && (l.back() == u' ' || l.back() == u'　'))
            l.chop(1);  // a blank where the line was broken is not shown
    return lines.join(u'\n');
}

}  // namespace

QString BreakBetweenPhrases(const QString& text, const Width& width, int maxWidth)
{
    QStringList paragraphs = text.split(u'\n');
    for (QString& p : paragraphs)
        p = PackParagraph(p, width, maxWidth);
    return paragraphs.join(u'\n');
}

}  // namespace torva
