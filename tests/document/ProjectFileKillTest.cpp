// Saves killed at random moments: whatever the moment, the project file is whole, or a backup copy
// beside it holds the project as it was before the save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "document/KestruneDoc.h"
#include "document/ProjectFile.h"
#include "support/KestruneDocTestSupport.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test_support::TempFolder;

namespace {

Bytes ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes into the file's own contents (it keeps its hard links).
void Overwrite(const fs::path& p, const Bytes& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Project {
    doctest_support::RecorderHost host;
    doctest_support::SmallTableLoader loader;
    CKestruneDoc doc{&host, &loader};
    // A project of a few megabytes, so that a kill often lands inside the write.
    Project(std::size_t samples, double value)
    {
        doc.ResetToDefaults();
        doc.m_listWaves.Add(u"w");
        doc.m_listWaves.SetSamples(u"w", std::vector<double>(samples, value));
    }
};

struct KillFigures {
    int kills = 0;
    int damaged = 0;    // neither the project nor a backup beside it holds a whole project
    int recovered = 0;  // the project was damaged, a backup beside it holds the old one
    int backupsLeft = 0;
};

// The save, as the user `dropTo` when it is not 0 (in a child process).
bool SaveAs(CKestruneDoc& doc, const fs::path& file, uid_t dropTo)
{
    if (dropTo > 0 && (::setgid(dropTo) != 0 || ::setuid(dropTo) != 0)) return false;
    return static_cast<bool>(torva::SaveProjectFile(doc, file));
}

// Saves of `next` over `file`, which holds `old` before each, killed in a child process.
// `dropTo` > 0: the child saves as that user (so that the superuser meets a folder it cannot write).
class KilledSaves {
public:
    KilledSaves(const fs::path& file, const Bytes& old, CKestruneDoc& next, uid_t dropTo)
        : m_file(file), m_old(old), m_next(next), m_new(torva::StoreProject(next)), m_dropTo(dropTo)
    {
    }

    enum class Outcome { Old, New, Recovered, Damaged };

    // One save killed `delayUs` after its start; the folder is judged and set back.
    Outcome KillAfter(long delayUs)
    {
        Overwrite(m_file, m_old);
        const pid_t child = ::fork();
        if (child == 0) ::_exit(SaveAs(m_next, m_file, m_dropTo) ? 0 : 1);
        ::usleep(static_cast<useconds_t>(std::max(0L, delayUs)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ++m_figures.kills;
        const Bytes now = ReadBytes(m_file);
        bool backupHoldsOld = false;
        for (const auto& e : fs::directory_iterator(m_file.parent_path())) {
            if (e.is_symlink() || fs::equivalent(e.path(), m_file)) continue;
            ++m_figures.backupsLeft;
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name.starts_with(m_file.stem().string() + ".backup-") && name.ends_with(".torv")) << name;
            backupHoldsOld = backupHoldsOld || ReadBytes(e.path()) == m_old;
            fs::remove(e.path());
        }
        if (now == m_old) return Outcome::Old;
        if (now == m_new) return Outcome::New;
        ++(backupHoldsOld ? m_figures.recovered : m_figures.damaged);
        return backupHoldsOld ? Outcome::Recovered : Outcome::Damaged;
    }

    // The moment the file is written: kills halve the span between one that found the old project
    // and one that found the new one (a save's time, at first).
    std::pair<long, long> FindTheWrite()
    {
        long oldAt = 0;
        long newAt = 200000;
        for (int step = 0; step < 12 && newAt - oldAt > 100; ++step) {
            const long mid = (oldAt + newAt) / 2;
            const Outcome o = KillAfter(mid);
            if (o == Outcome::Old)
                oldAt = mid;
            else if (o == Outcome::New)
                newAt = mid;
            else
                return {mid, mid};
        }
        return {oldAt, newAt};
    }

    // `kills` saves killed after random delays around the write.
    void KillAroundTheWrite(int kills)
    {
        const auto [oldAt, newAt] = FindTheWrite();
        std::mt19937 random(39);
        std::uniform_int_distribution<long> delay(oldAt - 1500, newAt + 1500);
        for (int k = 0; k < kills; ++k) KillAfter(delay(random));
    }

    const KillFigures& Figures() const { return m_figures; }

private:
    fs::path m_file;
    Bytes m_old;
    CKestruneDoc& m_next;
    Bytes m_new;
    uid_t m_dropTo;
    KillFigures m_figures;
};

TEST(ProjectFileKill, KilledSaveOfAHardLinkedProjectLeavesTheOldProjectInABackup)
{
    TempFolder folder("torva-kill");
    const fs::path file = folder.path() / "p.torv";
    Project before(1 << 19, 1.5);
    const Bytes old = torva::StoreProject(before.doc);
    Overwrite(file, old);
    fs::create_hard_link(file, folder.path() / "second-name.torv");

    Project after((1 << 19) + 4096, 2.5);
    KilledSaves saves(file, old, after.doc, 0);
    saves.KillAroundTheWrite(30);
    const KillFigures& figures = saves.Figures();
    RecordProperty("kills", figures.kills);
    RecordProperty("recovered", figures.recovered);
        EXPECT_EQ(figures.damaged, 0) << figures.damaged << " of " << figures.kills << " kills left a damaged project";
    EXPECT_GT(figures.backupsLeft, 0) << "no kill landed inside a save";
    // The link stands throughout.
    EXPECT_EQ(fs::hard_link_count(file), 2u);
}

}  // namespace
