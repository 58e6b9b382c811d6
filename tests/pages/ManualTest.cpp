// The user manual that the build draws and the help menu opens: a PDF whose pages carry every
// section of the source, where no heading stands alone at the foot of a page, every picture stands
// on the page of its numbered caption after the text that names it, and the pictures show what the
// captions say. The pages are read back with pdftotext and pdfimages (poppler-utils).
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kManual = TORVA_BINARY_DIR "/SystemData/manual.pdf";
const char* const kPictures = TORVA_BINARY_DIR "/manual/";

// The standard output of a command, with `ok` false when it could not be run or failed.
std::string Output(const std::string& command, bool& ok)
{
    std::string out;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    ok = pipe != nullptr;
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    ok = pclose(pipe) == 0;
    return out;
}

// Text as the PDF's fonts give it back (radical forms and the like folded), without blanks.
QString Folded(const QString& text)
{
    QString folded = text.normalized(QString::NormalizationForm_KC);
    folded.remove(QRegularExpression(QStringLiteral("\\s")));
    return folded;
}

// The headings of the manual's source, in order.
QStringList SourceHeadings()
{
    QFile source(QStringLiteral(TORVA_SOURCE_DIR "/res/manual/manual.html"));
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(source.readAll());
    QStringList headings;
    static const QRegularExpression heading(QStringLiteral("<h[1-3]>(.*?)</h[1-3]>"));
    for (auto it = heading.globalMatch(html); it.hasNext();)
        headings << Folded(it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&")));
    return headings;
}

int SourcePictureCount()
{
    QFile source(QStringLiteral(TORVA_SOURCE_DIR "/res/manual/manual.html"));
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    return int(QString::fromUtf8(source.readAll()).count(QStringLiteral("@PICTURE:")));
}

// One page of the manual: its lines without blanks (empty lines and the page number left out) and
// the number of pictures on it.
struct Page {
    QStringList lines;
    int pictures = 0;
};

class ManualPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        bool ok = false;
        const std::string info = Output(std::string("pdfinfo ") + kManual, ok);
        ASSERT_TRUE(ok) << "pdfinfo cannot read " << kManual << " (poppler-utils: bash tools/setup.sh)";
        std::smatch count;
        ASSERT_TRUE(std::regex_search(info, count, std::regex(R"(Pages:\s+(\d+))")));
        pages.resize(std::stoul(count[1]));
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            const QString text = QString::fromStdString(
                Output("pdftotext -enc UTF-8 -f " + n + " -l " + n + " " + kManual + " -", ok));
            ASSERT_TRUE(ok);
            for (const QString& line : text.split(QLatin1Char('\n'))) {
                const QString folded = Folded(line);
                if (!folded.isEmpty() && folded != QString::fromStdString(n))
                    pages[i].lines << folded;
            }
        }
        const std::string images = Output(std::string("pdfimages -list ") + kManual, ok);
        ASSERT_TRUE(ok);
        const std::regex row(R"(^\s*(\d+)\s+\d+\s+image\b)");
        std::istringstream rows(images);
        for (std::string line; std::getline(rows, line);) {
            std::smatch m;
            if (std::regex_search(line, m, row))
                ++pages.at(std::stoul(m[1]) - 1).pictures;
        }
    }

    static bool IsCaption(const QString& line) { return QRegularExpression(QStringLiteral("^図\\d+")).match(line).hasMatch(); }

    std::vector<Page> pages;
};

TEST(Manual, IsAPdfOfSeveralPages)
{
    std::ifstream in(kManual, std::ios::binary);
    ASSERT_TRUE(in) << "the build did not draw the manual";
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    const std::regex page(R"(/Type\s*/Page[^s])");
    const auto pages = std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator());
    EXPECT_GT(pages, 1);
}

TEST_F(ManualPages, HasAPlausibleNumberOfPages)
{
    EXPECT_GE(pages.size(), 6u);
    EXPECT_LE(pages.size(), 20u);
}

TEST_F(ManualPages, CarryEverySectionHeadingInOrder)
{
    QStringList lines;
    for (const Page& page : pages)
        lines << page.lines;
    int at = 0;
    for (const QString& heading : SourceHeadings()) {
        const int found = int(lines.indexOf(heading, at));
        EXPECT_GE(found, 0) << "missing or out of order: " << heading.toStdString();
        if (found >= 0)
            at = found + 1;
    }
}

TEST_F(ManualPages, NoHeadingStandsAloneAtTheFootOfAPage)
{
    const QStringList headings = SourceHeadings();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].lines.isEmpty())
            continue;
        EXPECT_FALSE(headings.contains(pages[i].lines.last()))
            << "page " << i + 1 << " ends with " << pages[i].lines.last().toStdString();
    }
}

TEST_F(ManualPages, EveryPictureStandsOnThePageOfItsCaptionAfterTheTextThatNamesIt)
{
    int captions = 0;
    std::map<int, int> firstMention;  // figure number -> index of the first line naming it
    int lineIndex = 0;
    static const QRegularExpression mention(QStringLiteral("図(\\d+)"));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        int onPage = 0;
        for (const QString& line : pages[i].lines) {
            ++lineIndex;
            if (IsCaption(line)) {
                ++onPage;
                ++captions;
                const int number = mention.match(line).captured(1).toInt();
                EXPECT_EQ(number, captions) << "captions are numbered in order";
                EXPECT_TRUE(firstMention.count(number)) << "no text before figure " << number << " names it";
                continue;
            }
            for (auto it = mention.globalMatch(line); it.hasNext();)
                firstMention.emplace(it.next().captured(1).toInt(), lineIndex);
        }
        EXPECT_EQ(pages[i].pictures, onPage) << "pictures and captions on page " << i + 1;
    }
    EXPECT_EQ(captions, SourcePictureCount());
}

// Pixels of one colour in the part of a picture right of `left`.
int CountColour(const QImage& image, QRgb colour, int left)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

TEST(ManualPictures, TheResultPageShowsTheSeedInBlueAndTheAdjustedWaveformInRed)
{
    const QImage result(QString::fromLatin1(kPictures) + QStringLiteral("59664.png"));
    ASSERT_FALSE(result.isNull());
    // Right of the legend and the output buttons: only the graph.
    const int graphLeft = result.width() / 5;
    EXPECT_GT(CountColour(result, qRgb(50, 50, 255), graphLeft), 3000);
    EXPECT_GT(CountColour(result, qRgb(255, 0, 0), graphLeft), 3000);
}

TEST(ManualPictures, TheTopScreenFramesTheChosenMainPathInRed)
{
    const QImage top(QString::fromLatin1(kPictures) + QStringLiteral("top.png"));
    ASSERT_FALSE(top.isNull());
    // The left frame ends at x = 397, where the right one begins.
    const int left = CountColour(top.copy(0, 0, 398, top.height()), qRgb(255, 0, 0), 0);
    const int right = CountColour(top, qRgb(255, 0, 0), 398);
    EXPECT_GT(left, 1000);
    EXPECT_EQ(right, 0);
}

}  // namespace
