// The build draws the user manual that the help menu opens: a PDF of several pages.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

TEST(Manual, IsAPdfOfSeveralPages)
{
    std::ifstream in(TORVA_BINARY_DIR "/SystemData/manual.pdf", std::ios::binary);
    ASSERT_TRUE(in) << "the build did not draw the manual";
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    const std::regex page(R"(/Type\s*/Page[^s])");
    const auto pages = std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator());
    EXPECT_GT(pages, 1);
}
