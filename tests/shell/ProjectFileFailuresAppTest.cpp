// Files that fail in the running program: a damaged shipped table, a file that is no project, a
// save onto a full or read-only disk.
#include <QDir>
#include <QFile>

#include <sys/mount.h>

#include <cstdint>
#include <vector>

#include "support/AppTestSupport.h"
#include "support/LimitProjects.h"

using namespace shelltest;
using torva::MessageAnswer;
using torva::MessageIcon;

namespace {

// Cuts the data line of a shipped lower-limit spectrum to one field.
void DamageLowerLimitTable(const QString& programFolder)
{
    // The folder and the file name are joined without a separator, so programFolder has to end in
    // a slash for the path to reach LowSpec.
    QFile table(programFolder + QStringLiteral("LowSpec/h17.csv"));
    // A failed ASSERT ends this helper and not the test that called it, so the test would run on
    // with the table as it was.
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    QByteArray bytes = table.readAll();
    table.close();
    // The one-field line goes in front of the old second line, which is pushed down and kept. With
    // no line break in the file, indexOf gives -1 and the position becomes 0, the very front.
    const qsizetype firstLine = bytes.indexOf('\n') + 1;
    bytes.insert(firstLine, "5\r\n");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    table.write(bytes);
}

// Every message shown, one text each.
std::vector<std::u16string> Texts(const torva::ScriptedUiServices& ui)
{
    std::vector<std::u16string> texts;
    for (const auto& m : ui.Messages())
        texts.push_back(m.text);
    return texts;
}

}  // namespace

class ProjectFileFailuresTest : public AppFixture {};

TEST_F(ProjectFileFailuresTest, DamagedTableAtStartUpIsReportedAloneAndTheProjectIsNotBlamed)
{
    const QString good = WriteProject(QStringLiteral("good.torv"), true, true, false, false);
    DamageLowerLimitTable(programFolder);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("h17.csv"));
    // Start gives the exit code when the program ends during start-up. It gives no value when the
    // program stays running, which the tests that go on to use the frame assert first.
    EXPECT_EQ(Start({QStringLiteral("torva"), good}), std::optional<int>(1));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(Texts(ui)[0].find(u"good.torv"), std::u16string::npos);
    // The frame may not exist after a start that ended early, so the pointer is tested before its
    // visibility.
    EXPECT_FALSE(app->MainFrame() && app->MainFrame()->isVisible());
    EXPECT_TRUE(torva::RecentFiles().isEmpty());
}

TEST_F(ProjectFileFailuresTest, DamagedTableDuringOpenIsReportedAlone)
{
    ASSERT_FALSE(Start().has_value());
    const QString good = WriteProject(QStringLiteral("good.torv"), true, true, false, false);
    // The table is damaged after the start has succeeded, so the failure is met while the project
    // is being opened.
    DamageLowerLimitTable(programFolder);
    ui.ExpectOpenFile(good);
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("h17.csv"));
    Frame().Action(CMainFrame::ID_FILE_OPEN)->trigger();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(Texts(ui)[0].find(u"good.torv"), std::u16string::npos);
    // The exit request is recorded with its code by the scripted services, which lets the test
    // read it afterwards.
    EXPECT_EQ(ui.ExitRequests(), std::vector<int>{1});
}

// Files that are no project the program could have saved: nothing but zero bytes, and a design
// project on the attenuation path whose three faults claim 2^31-1 segments each (the fault page
// would walk and size its lists over that count).
TEST_F(ProjectFileFailuresTest, FilesThatAreNoProjectOpenAsNothingAndKeepTheProject)
{
    const auto endlessSegments = [] {
        CKestruneDoc doc;
        doc.m_bDesignMode = doc.m_bPathConfirmed = doc.m_bUseAttenuation = true;
        doc.m_vecFaults = std::vector<CFaultRecord>(3, limitprojects::FullFault(1));
        for (CFaultRecord& f : doc.m_vecFaults)
            f.m_nSegmentCount = INT32_MAX;
        // The document goes through the program's own StoreProject, so the file is well formed and
        // its segment counts are what must get it refused.
        const std::vector<std::uint8_t> bytes = torva::StoreProject(doc);
        // QByteArray copies the bytes here, so the vector may go out of scope.
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    };
    const struct {
        QString name;
        QByteArray bytes;
    } files[] = {
        {QStringLiteral("zeros.torv"), QByteArray(67306, '\0')},
        {QStringLiteral("segments.torv"), endlessSegments()},
    };
    ASSERT_FALSE(Start().has_value());
    // A site name and an iteration count are set first, so a load that reset or partly overwrote
    // the open project would differ from the copy taken below.
    app->Document().m_strSiteName = u"現場";
    app->Document().m_nMaxIterations = 250;
    const torva::ProjectState before = app->Document();
    const QString caption = Caption();
    // Both files are opened in the same running program, so the second round also shows that the
    // first refusal left nothing behind.
    for (const auto& f : files) {
        SCOPED_TRACE(f.name.toStdString());
        const QString path = dir.filePath(f.name);
        {
            // The inner scope closes the file, which puts its bytes on disk before the program
            // opens it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(f.bytes);
        }
        ui.ExpectOpenFile(path);
        ui.ExpectMessage(MessageAnswer::Ok,
                         QStringLiteral("ファイル「") + f.name +
                             QStringLiteral("」を読み込めませんでした。ファイルが壊れているか、プロジェクトファイルではありません。"),
                         MessageIcon::Error);
        Frame().Action(CMainFrame::ID_FILE_OPEN)->trigger();
        EXPECT_TRUE(ui.AllConsumed());
        // The cast limits the comparison to the ProjectState part of the document, which is what
        // the copy holds.
        EXPECT_TRUE(static_cast<const torva::ProjectState&>(app->Document()) == before);
        EXPECT_EQ(Caption(), caption);
        EXPECT_TRUE(app->Document().GetPathName().empty());
        EXPECT_TRUE(torva::RecentFiles().isEmpty());
    }
}

namespace {

// A small tmpfs of its own, where the machine lets the test mount one.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder) : m_folder(folder.toStdString())
    {
        // A mount needs an existing folder. A failed mount is remembered and not reported, so the
        // test can skip itself.
        QDir().mkpath(folder);
        m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk()
    {
        // MNT_DETACH takes the disk out of the folder tree even while a file on it is still open.
        // Without a successful mount there is nothing to undo.
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }
    bool MakeReadOnly() { return ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0; }

private:
    std::string m_folder;
    bool m_mounted = false;
};

}  // namespace

TEST_F(ProjectFileFailuresTest, SaveOntoAFullOrReadOnlyDiskSaysWhy)
{
    const QString folder = dir.filePath(QStringLiteral("small"));
    SmallDisk disk(folder);
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    ASSERT_FALSE(Start().has_value());
    CKestruneDoc& doc = app->Document();
    doc.m_listWaves.Add(u"長い波形");
    doc.m_listWaves.SetSamples(u"長い波形", std::vector<double>(20000, 1.0));  // 160 KB: more than the disk holds
    doc.SetModifiedFlag(true);

    ui.ExpectSaveFile(folder + QStringLiteral("/full.torv"));
    ui.ExpectMessage(MessageAnswer::Ok,
                     QStringLiteral("ファイル「full.torv」を保存できませんでした。\nディスクの空き容量が不足しています。"),
                     MessageIcon::Error);
    EXPECT_FALSE(app->OnFileSaveAs());
    // Hidden files are listed too, so a partly written or temporary file left by the failed save
    // would be found.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(Caption(), Online(QStringLiteral("無題")));
    EXPECT_TRUE(doc.IsModified());

    // The disk turns read-only after the first save, which needed a writable disk to fail for lack
    // of space.
    ASSERT_TRUE(disk.MakeReadOnly());
    // With the long wave gone the size can no longer be the reason, which leaves the read-only
    // disk as the cause to be named.
    doc.m_listWaves.Clear();
    ui.ExpectSaveFile(folder + QStringLiteral("/small.torv"));
    ui.ExpectMessage(MessageAnswer::Ok,
                     QStringLiteral("ファイル「small.torv」を保存できませんでした。\n保存先は読み取り専用です。"),
                     MessageIcon::Error);
    EXPECT_FALSE(app->OnFileSaveAs());
    EXPECT_TRUE(ui.AllConsumed());
}
