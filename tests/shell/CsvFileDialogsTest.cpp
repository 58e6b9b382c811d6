/*
 * Drives the CSV open and save dialogs with scripted answers and checks what the callers get back.
 * Import takes a path from the dialog and fills name, time step and samples, or reports the bad
 * line and returns false. Saving takes a path and hands it on split into base and extension, and
 * the splitting is also tested by itself.
 */
#include "shell/CsvFileDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/ScriptedUiServices.h"
#include "shell/UiServices.h"

namespace fs = std::filesystem;

TEST(CsvFileDialogs, ImportThroughTheOpenDialog)
{
    torva::ScriptedUiServices ui;
    const fs::path dir = fs::path(TORVA_BINARY_DIR) / "test_tmp" / "CsvFileDialogsImport";
    fs::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the import reads it.
    std::ofstream(dir / "good.csv", std::ios::binary) << "wave1,0.01,1\r\n0,1.5\r\n0.01,-2\r\n";
    // The third line has a time but no sample, hence the line number 3 in the message.
    std::ofstream(dir / "bad.csv", std::ios::binary) << "wave1,0.01,1\r\n0,1.5\r\n0.01\r\n";

    std::u16string name;
    double dt = 0.0;
    std::vector<double> samples;
    // An empty path stands for a cancelled dialog: false comes back and no message is expected.
    ui.ExpectOpenFile(QString());
    EXPECT_FALSE(ImportWaveCsv(name, dt, samples));

    const QString bad = torva::ToQString((dir / "bad.csv").u16string());
    ui.ExpectOpenFile(bad);
    ui.ExpectMessage(torva::MessageAnswer::Ok, bad + QStringLiteral(u"を読み込めません。（3行目の形式が正しくありません）"),
                     torva::MessageIcon::None);
    EXPECT_FALSE(ImportWaveCsv(name, dt, samples));
    // The heading and the first sample of the bad file were readable, yet nothing of them reaches
    // the caller.
    EXPECT_TRUE(name.empty());
    EXPECT_TRUE(samples.empty());

    ui.ExpectOpenFile(torva::ToQString((dir / "good.csv").u16string()));
    EXPECT_TRUE(ImportWaveCsv(name, dt, samples));
    EXPECT_EQ(name, u"wave1");
    EXPECT_EQ(dt, 0.01);
    // The samples alone are returned; the time column is left out.
    EXPECT_EQ(samples, (std::vector<double>{1.5, -2.0}));
    EXPECT_TRUE(ui.AllConsumed());
    ASSERT_FALSE(ui.FileDialogs().empty());
    EXPECT_TRUE(ui.FileDialogs()[0].filter.startsWith(QStringLiteral(u"CSVファイル (*.csv)")));
    fs::remove_all(dir);
}

TEST(CsvFileDialogs, SavePathSplitsIntoBaseAndExtension)
{
    torva::ScriptedUiServices ui;
    // Filled beforehand to show that cancelling clears both.
    std::u16string base = u"x", ext = u"y";
    ui.ExpectSaveFile(QString());
    PromptCsvSavePathParts(base, ext);
    EXPECT_TRUE(base.empty());
    EXPECT_TRUE(ext.empty());
    ui.ExpectSaveFile(QStringLiteral("/data/out/result.csv"));
    PromptCsvSavePathParts(base, ext);
    EXPECT_EQ(base, u"/data/out/result");
    EXPECT_EQ(ext, u".csv");

    // The last dot of the file name decides: name.tar.csv gives .csv, and the dot in the folder
    // a.b is no extension.
    const struct {
        std::u16string path, base, ext;
    } cases[] = {
        {u"/a.b/name", u"/a.b/name", u""},
        {u"/a/name.tar.csv", u"/a/name.tar", u".csv"},
        {u"name.csv", u"name", u".csv"},
        {u"", u"", u""},
    };
    for (const auto& c : cases) {
        SplitPathExtension(c.path, base, ext);
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(ext, c.ext);
    }
}
