#pragma once
// Helpers of the table tests: a temporary program folder with small code page 932 tables, and a
// recorder of messages and exit requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "document/MessageHooks.h"
#include "document/TextConversion.h"

namespace tables_test {

// Records every message text and the exit request while it lives.
class MessageRecorder {
public:
    MessageRecorder()
    {
        torva::ClearLastExitRequest();
        torva::SetMessageSink([this](const torva::MessageRequest& request) {
            texts.push_back(request.text);
            icons.push_back(request.icon);
            return torva::MessageAnswer::Ok;
        });
        torva::SetFatalExitHandler({});
    }
    ~MessageRecorder()
    {
        torva::SetMessageSink({});
        torva::ClearLastExitRequest();
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    int exitCode() const { return torva::LastExitRequest(); }

    std::vector<std::u16string> texts;
    std::vector<torva::MessageIcon> icons;
};

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() /
                ("torva_tables_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(root_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder as the program folder text, ending in "/".
    std::u16string folder() const { return torva::FromFsPath(root_) + u"/"; }
    std::u16string path(const std::u16string& relative) const { return folder() + relative; }

    // Writes the text, converted to code page 932, with the given line end after each line.
    void write(const std::u16string& relative, const std::vector<std::u16string>& lines,
               const std::string& lineEnd = "\r\n") const
    {
        std::string bytes;
        for (const auto& line : lines) {
            const auto encoded = torva::Utf16ToCp932(line);
            EXPECT_TRUE(encoded.has_value());
            bytes += encoded.value_or("") + lineEnd;
        }
        writeBytes(relative, bytes);
    }

    void writeBytes(const std::u16string& relative, const std::string& bytes) const
    {
        const std::filesystem::path p = torva::ToFsPath(path(relative));
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }

    void remove(const std::u16string& relative) const { std::filesystem::remove(torva::ToFsPath(path(relative))); }

private:
    std::filesystem::path root_;
};

inline const std::u16string kH = u"(水平)H20ダム距離減衰";
inline const std::u16string kV = u"(鉛直)H20ダム距離減衰";

// A coefficient table of one row per given line.
inline std::vector<std::u16string> CoefTable(const std::u16string& equation, const std::u16string& type,
                                             const std::u16string& name, const std::vector<std::u16string>& rows)
{
    std::vector<std::u16string> lines = {equation, type, name, u"T,A,B,C,D,a,b,c,d,e,f,g"};
    lines.insert(lines.end(), rows.begin(), rows.end());
    return lines;
}

// A complete small program folder: four coefficient tables, three lower-limit spectra, the fault
// table and the zone outlines.
inline void WriteMinimalTables(const TempFolder& dir)
{
    const std::u16string row = u"0.1,1,1,1,1,0.5,0,0,0,0,0,0";
    dir.write(u"DamCoef/H20_Ehd_H.csv", CoefTable(kH, u"1", u"eh", {row}));
    dir.write(u"DamCoef/H20_Ehd_V.csv", CoefTable(kV, u"1", u"ev", {row}));
    dir.write(u"DamCoef/H20_MinDis_H.csv", CoefTable(kH, u"0", u"mh", {row}));
    dir.write(u"DamCoef/H20_MinDis_V.csv", CoefTable(kV, u"0", u"mv", {row}));
    dir.write(u"LowSpec/h20_h.csv", {u"h20_h", u"0.1,500", u"1.0,100"});
    dir.write(u"LowSpec/h20_v.csv", {u"h20_v", u"0.1,250"});
    dir.write(u"LowSpec/h17.csv", {u"h17", u"1.0,80", u"0.1,400"});
    dir.write(u"SystemData/FaultData.csv",
              {u"F1,断層1,0,1,2,3,4,5,6,7,8,9,10,11,12,137.5,38.0"});
    dir.write(u"SystemData/keiarea.csv", {u"KEI", u"1,1", u"2,1", u"2,2"});
}

}  // namespace tables_test
