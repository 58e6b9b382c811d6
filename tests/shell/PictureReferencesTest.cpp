// Every picture the program's code asks for is compiled in. The sources are scanned for the calls that
// take a picture id; a named constant is resolved from its definition in the same file or its header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "shell/Pictures.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(TORVA_SOURCE_DIR);

// The picture functions themselves: their arguments are parameters, not ids.
const std::set<std::string> kPictureCode = {"src/shell/Pictures.h", "src/shell/Pictures.cpp"};

// Arguments that are not picture ids, with the reason.
const std::map<std::string, std::set<std::string>> kNotIds = {
    // The condition that chooses between two picture constants.
    {"src/shell/DlgTop.cpp", {"designMode"}},
    // The fault-data page's button helper passes its parameters on (its definition: "int normal, int
    // pressed"); the calls of the helper are scanned.
    {"src/pages/site_faults/FrmMakeSeismicWave1.cpp", {"int", "normal", "pressed"}},
};

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Line comments would only confuse the scan.
    return std::regex_replace(text.str(), std::regex(R"(//[^\n]*)"), "");
}

struct Reference {
    int id;
    std::string where;
};

// The values given to the name in the text: "name = 123" (constants, enum values, member defaults).
std::set<int> Definitions(const std::string& text, const std::string& name)
{
    std::set<int> values;
    const std::regex definition("\\b" + name + R"(\s*=\s*(\d+)\b)");
    for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it)
        values.insert(std::stoi((*it)[1].str()));
    return values;
}

class Scan {
public:
    std::vector<Reference> references;
    std::vector<std::string> unresolved;

    void File(const fs::path& path)
    {
        const std::string relative = fs::relative(path, kRoot).generic_string();
        if (kPictureCode.count(relative))
            return;
        const std::string text = ReadText(path);
        fs::path header = path;
        header.replace_extension(".h");
        const std::string scope = text + (header != path && fs::exists(header) ? ReadText(header) : std::string());
        static const std::regex calls[] = {
            std::regex(R"(\bLoadPicture\(([^()]*)\))"),
            std::regex(R"(\bPictureControl\(\s*[^,()]+,([^()]*)\))"),
            std::regex(R"(\bSetPicture\(([^()]*)\))"),
            std::regex(R"(\bDrawBitmapResource\(\s*[^,()]+,([^,()]*),)"),
            std::regex(R"(\bPictureButton\(\s*[^,()]+,([^()]*)\))"),
            std::regex(R"(\bSetPictureFaces\(\s*[^,()]+,([^()]*)\))"),
        };
        for (const std::regex& call : calls)
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
                Argument(relative, scope, (*it)[1].str());
    }

private:
    void Argument(const std::string& file, const std::string& scope, const std::string& argument)
    {
        static const std::regex token(R"([A-Za-z_][A-Za-z_0-9.:]*|\d+)");
        for (std::sregex_iterator it(argument.begin(), argument.end(), token), end; it != end; ++it) {
            std::string name = it->str();
            const std::string where = file + ": " + name;
            if (std::isdigit(static_cast<unsigned char>(name[0]))) {
                references.push_back({std::stoi(name), where});
                continue;
            }
            if (const auto skip = kNotIds.find(file); skip != kNotIds.end() && skip->second.count(name))
                continue;
            if (const auto colon = name.rfind("::"); colon != std::string::npos)
                name = name.substr(colon + 2);
            const std::set<int> values = Definitions(scope, name);
            if (values.empty())
                unresolved.push_back(where);
            for (int value : values)
                references.push_back({value, where});
        }
    }
};

Scan ScanSources()
{
    Scan scan;
    for (const char* folder : {"src", "tools"})
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder))
            if (entry.is_regular_file() && (entry.path().extension() == ".cpp" || entry.path().extension() == ".h"))
                scan.File(entry.path());
    return scan;
}

}  // namespace

TEST(PictureReferences, EveryPictureTheCodeAsksForIsCompiledIn)
{
    const Scan scan = ScanSources();
    for (const std::string& where : scan.unresolved)
        ADD_FAILURE() << "picture id not resolved: " << where;
    std::set<int> ids;
    for (const Reference& reference : scan.references) {
        ids.insert(reference.id);
        EXPECT_TRUE(torva::HasPicture(reference.id)) << "missing picture " << reference.id << " (" << reference.where
                                                     << ")";
        EXPECT_FALSE(torva::LoadPicture(reference.id).isNull()) << reference.id << " (" << reference.where << ")";
    }
    // The scan sees every way the code names a picture: literals, constants, qualified constants,
    // enum values, member defaults and both arms of a choice.
    for (int id : {128, 337, 343, 345, 346, 377, 378, 383, 384, 385, 409, 410, 414, 415, 436, 456, 439, 440, 441, 445, 448, 461, 1032})
        EXPECT_TRUE(ids.count(id)) << "the scan did not find the reference to " << id;
}

TEST(PictureReferences, ScanResolvesEachFormOfReference)
{
    const std::string text = "enum { IDD = 406, kPictureId = 410 };\nint m_nPictureId = 337;\n"
                             "constexpr int kHelp = 378, kPressed = 377;\n";
    const std::map<std::string, int> table = {
        {"IDD", 406}, {"kPictureId", 410}, {"m_nPictureId", 337}, {"kHelp", 378}, {"kPressed", 377}};
    for (const auto& [name, value] : table)
        EXPECT_EQ(Definitions(text, name), std::set<int>{value}) << name;
    EXPECT_TRUE(Definitions(text, "kPicture").empty());
    EXPECT_TRUE(Definitions(text, "Help").empty());
}
