// The main path from the registered seed to the result files over its pages, as the page switch
// drives them: the seed read from CSV on the registration page, the reference chosen on the
// reference page, adoption and fit on the adjustment page, the result files, then the project saved,
// opened and saved again byte for byte, and the opened project's result shown without a new fit.
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "AdjustPathTestSupport.h"
#include "SpectrumPageTestSupport.h"
#include "document/ProjectFile.h"
#include "document/WaveCsv.h"
#include "pages/PageTable.h"
#include "pages/waves_spectra/FrmAdjustSeismicWave.h"
#include "pages/waves_spectra/FrmBaseSpectrum.h"
#include "pages/waves_spectra/FrmOrigSeismicWave.h"
#include "pages/waves_spectra/FrmVisualization.h"
#include "shell/PageIds.h"
#include "shell/ScriptedUiServices.h"
#include "shell/ShellDialogsTestSupport.h"
#include "support/FakePageHost.h"

using adjust_test::kElCentro;
using spectrum_page_test::ClickCheck;
namespace PageId = torva::PageId;

namespace {

std::string FileBytes(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The main path's pages of a document, created and set up as the application does.
struct MainPages {
    explicit MainPages(CKestruneDoc& doc)
    {
        for (int id : {PageId::OrigSeismicWave, PageId::BaseSpectrum, PageId::AdjustSeismicWave,
                       PageId::Visualization}) {
            pages.emplace_back(torva::CreatePage(id, doc, nullptr));
            host.AddPage(pages.back().get());
        }
        for (auto& page : pages) page->InitForm();
        for (auto& page : pages) page->RefreshFromDocument();
        orig = dynamic_cast<CFrmOrigSeismicWave*>(pages[0].get());
        base = dynamic_cast<CFrmBaseSpectrum*>(pages[1].get());
        adjust = dynamic_cast<CFrmAdjustSeismicWave*>(pages[2].get());
        result = dynamic_cast<CFrmVisualization*>(pages[3].get());
    }
    bool Switch(int id) { return host.SwitchFormView(id) != nullptr && host.current == host.Page(id); }

    torva::FakePageHost host;
    std::vector<std::unique_ptr<CFormPage>> pages;
    CFrmOrigSeismicWave* orig = nullptr;
    CFrmBaseSpectrum* base = nullptr;
    CFrmAdjustSeismicWave* adjust = nullptr;
    CFrmVisualization* result = nullptr;
};

}  // namespace

TEST(MainPath, FromTheSeedFileToTheResultFilesAndBackFromTheProjectFile)
{
    torva::test::TempSettings settings;
    torva::ScriptedUiServices ui;
    QTemporaryDir dir;
    CKestruneDoc doc;
    // The project: the main path with the design lower-limit spectrum as the active one.
    ASSERT_TRUE(adjust_test::FillProject(doc, false));
    doc.ClearWaveList();
    doc.m_listLowerSpectrum.ClearBaseSelected();
    doc.m_strBaseSpectrumName.clear();
    MainPages app(doc);
    ASSERT_TRUE(app.orig && app.base && app.adjust && app.result);

    // The seed from a waveform CSV file.
    const std::vector<double> record = coretest::LoadElCentroGal();
    std::vector<double> times(record.size());
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i) * coretest::kElCentroDt;
    const QString seedFile = dir.filePath(QStringLiteral("elcentro.csv"));
    ASSERT_TRUE(WriteWaveCsv(torva::ToU16(seedFile), kElCentro, coretest::kElCentroDt, times, record));
    ASSERT_TRUE(app.Switch(PageId::OrigSeismicWave));
    ui.ExpectOpenFile(seedFile);
    app.orig->OnBnClickedReadWaveCsv();
    ASSERT_EQ(doc.GetSeedWaveNames(), std::vector<std::u16string>{kElCentro});

    // The reference: the lower-limit spectrum, the only candidate.
    ASSERT_TRUE(app.Switch(PageId::BaseSpectrum));
    ASSERT_EQ(app.base->Rows().size(), 1u);
    app.base->SelectBaseSpectrum(1);
    EXPECT_EQ(doc.m_strBaseSpectrumName, adjust_test::kReference);

    // Adoption and fit.
    ASSERT_TRUE(app.Switch(PageId::AdjustSeismicWave));
    ClickCheck(*app.adjust->m_grid, CFrmAdjustSeismicWave::ColAdopted, 1);
    ClickCheck(*app.adjust->m_grid, CFrmAdjustSeismicWave::ColAdjust, 1);
    ASSERT_TRUE(doc.IsWaveAdjusted(kElCentro));
    EXPECT_EQ(doc.m_strAdoptionBaseSpectrum, adjust_test::kReference);

    // The result files of both waveforms.
    ASSERT_TRUE(app.Switch(PageId::Visualization));
    ui.ExpectSaveFile(dir.filePath(QStringLiteral("seed.csv")));
    app.result->OnBnClickedOutputOrigWave();
    ui.ExpectSaveFile(dir.filePath(QStringLiteral("adjusted.csv")));
    app.result->OnBnClickedOutputAdjustWave();
    for (const char* name : {"seed.csv", "seed_AccSpec.csv", "seed_FFT.csv", "adjusted.csv", "adjusted_AccSpec.csv",
                             "adjusted_FFT.csv"})
        EXPECT_FALSE(FileBytes(dir.filePath(QString::fromLatin1(name))).empty()) << name;
    EXPECT_TRUE(ui.Messages().empty());

    // Save, open, save again: the same bytes; the opened project shows its stored result.
    const QString project = dir.filePath(QStringLiteral("main.torv"));
    ASSERT_TRUE(torva::SaveProjectFile(doc, project.toStdString()));
    CKestruneDoc opened;
    ASSERT_TRUE(torva::OpenProjectFile(opened, project.toStdString()));
    const QString again = dir.filePath(QStringLiteral("again.torv"));
    ASSERT_TRUE(torva::SaveProjectFile(opened, again.toStdString()));
    EXPECT_EQ(FileBytes(project), FileBytes(again));

    MainPages reopened(opened);
    ASSERT_TRUE(reopened.Switch(PageId::AdjustSeismicWave));
    EXPECT_TRUE(spectrum_page_test::IsChecked(*reopened.adjust->m_grid, CFrmAdjustSeismicWave::ColAdjust, 1));
    ASSERT_TRUE(reopened.Switch(PageId::Visualization));
    EXPECT_EQ(reopened.result->m_vecAdjustedSamples, doc.GetAdjustedWave(kElCentro));
    EXPECT_TRUE(reopened.result->m_btnOutputAdjust->isEnabled());
}
