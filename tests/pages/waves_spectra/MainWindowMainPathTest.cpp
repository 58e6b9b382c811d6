// The whole main path as a user walks it through the main window: a new main-path project from the
// top screen, the site's position and zone on the site page, the work path fixed by the question
// flowchart with distance attenuation in use, the El Centro seed from a waveform CSV file, the
// faults fetched from a J-SHIS server of the test's own on 127.0.0.1, their attenuation spectra,
// a lower limit marked, the reference chosen, adoption and fit, the three result files, and the
// project saved, opened and saved again byte for byte. The project and result files are written
// under the build folder so that they can be looked at.
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <string>

#include "SpectrumPageTestSupport.h"
#include "document/ReferenceNames.h"
#include "document/SitePosition.h"
#include "document/WaveCsv.h"
#include "support/JshisServerTest.h"
#include "pages/PageTable.h"
#include "pages/site_faults/FrmField.h"
#include "pages/site_faults/FrmFlowCheck.h"
#include "pages/site_faults/FrmFlowchart1.h"
#include "pages/site_faults/FrmMakeSeismicWave1.h"
#include "pages/site_faults/FrmMakeSeismicWave2.h"
#include "pages/site_faults/PropertyQa.h"
#include "pages/waves_spectra/FrmAdjustSeismicWave.h"
#include "pages/waves_spectra/FrmBaseSpectrum.h"
#include "pages/waves_spectra/FrmLowerSpectrum.h"
#include "pages/waves_spectra/FrmOrigSeismicWave.h"
#include "pages/waves_spectra/FrmVisualization.h"
#include "support/AppTestSupport.h"
#include "shell/Spread7.h"
#include "support/CoreTestData.h"

using spectrum_page_test::ClickCheck;
using spectrum_page_test::IsChecked;
using torva::test::JshisFixture;
using torva::test::Reply;
using Step = CDlgMakeSeismicWaveFlow::Step;
namespace PageId = torva::PageId;

namespace {

const std::u16string kSeed = u"ElCentro NS";
constexpr int kBaseSelect = 7;  // the reference page's choice column

std::string FileBytes(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class MainWindowMainPath : public shelltest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetSetting(torva::kKeyWorkerPauseMs, 0);
        server.Set("/map/api/fltsearch", Reply{200, JshisFixture("fltsearch_success.json")});
        server.Set("/map/api/pshm/Y2021/AVR/F000101/fltinfo.geojson",
                   Reply{200, JshisFixture("fltinfo_polygon.geojson")});
        out = QStringLiteral(TORVA_BINARY_DIR "/test_output/main_window_main_path/");
        QDir(out).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out));
        topScreenAnswer = TopScreenResult::MainPath;
        KestruneAppOptions options = Options();
        options.pageFactory = torva::CreatePage;  // the program's own pages
        app = std::make_unique<CKestruneApp>(std::move(options));
        ASSERT_FALSE(app->InitInstance().has_value());
    }
    void TearDown() override
    {
        EXPECT_TRUE(ui.AllConsumed());
        AppFixture::TearDown();
    }
    void Click(Step step)
    {
        QPushButton* button = Pane().MainFlow()->Button(step);
        ASSERT_TRUE(button->isEnabled()) << "step " << step;
        button->click();
    }
    template <class Page> Page* Shown() { return dynamic_cast<Page*>(app->ActivePage()); }
    template <class Page> Page* PageAt(int id) { return dynamic_cast<Page*>(app->Page(id)); }

    QString out;
};

}  // namespace

TEST_F(MainWindowMainPath, FromANewProjectOverEveryStepToTheResultFilesAndTheSavedProject)
{
    CKestruneDoc& doc = app->Document();
    ASSERT_TRUE(doc.m_bDesignMode);
    EXPECT_FALSE(doc.IsModified());

    // The site: position and plane zone typed into the site page's grids.
    Click(Step::Field);
    auto* field = Shown<CFrmField>();
    ASSERT_NE(field, nullptr);
    const QString position[6] = {QStringLiteral("36"), QStringLiteral("5"), QStringLiteral("0"),
                                 QStringLiteral("137"), QStringLiteral("10"), QStringLiteral("0")};
    for (int i = 0; i < 6; ++i) field->m_gridPosition->SetCellText(i % 3 + 1, i / 3 + 1, position[i]);
    field->OnGridChangePosition();
    field->m_gridZone->SetCellText(1, 1, QStringLiteral("VII (7)"));
    field->OnGridChangeZone();
    EXPECT_EQ(doc.GetPlaneZone(), u"VII (7)");
    EXPECT_NEAR(torva::SiteLatitude(doc), 36.0 + 5.0 / 60, 1e-9);
    EXPECT_NEAR(torva::SiteLongitude(doc), 137.0 + 10.0 / 60, 1e-9);

    // The work path by the question flowchart: distance attenuation in use, no near-site waveforms.
    Click(Step::FlowCheck);
    auto* flowchart = PageAt<CFrmFlowchart1>(PageId::Flowchart1);
    ASSERT_NE(flowchart, nullptr);
    using torva::QaFlow;
    using Result = CFrmFlowchart1::DialogResult;
    const QaFlow::Answer Y = QaFlow::Answer::Yes, N = QaFlow::Answer::No, B = QaFlow::Answer::Back;
    std::deque<QaFlow::Answer> answers = {N, Y, Y, N, B, Y, N, Y};
    flowchart->SetDialogRunner([&answers](QaFlow::Question, const QPoint& at) {
        if (answers.empty()) {
            ADD_FAILURE() << "an unexpected question";
            return Result{};
        }
        Result r{Result::Kind::Answered, answers.front(), QRect(at, QSize(476, 330))};
        answers.pop_front();
        return r;
    });
    auto* flowCheck = Shown<CFrmFlowCheck>();
    ASSERT_NE(flowCheck, nullptr);
    flowCheck->OnBnClickedQa();
    ASSERT_EQ(app->ActivePage(), flowchart);
    for (int guard = 0; guard < 50 && !answers.empty(); ++guard) flowchart->OnTimer();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(doc.m_bPathConfirmed);
    EXPECT_TRUE(doc.m_bUseAttenuation);
    EXPECT_FALSE(doc.m_bUseNearSite);
    EXPECT_TRUE(StepEnabled(Step::Fault));
    EXPECT_FALSE(StepEnabled(Step::NearSite));
    EXPECT_TRUE(StepEnabled(Step::Waves));

    // The seed from a waveform CSV file on the registration page.
    const std::vector<double> record = coretest::LoadElCentroGal();
    ASSERT_FALSE(record.empty());
    std::vector<double> times(record.size());
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i) * coretest::kElCentroDt;
    const QString seedFile = dir.filePath(QStringLiteral("elcentro.csv"));
    ASSERT_TRUE(WriteWaveCsv(torva::ToU16(seedFile), kSeed, coretest::kElCentroDt, times, record));
    Click(Step::Waves);
    auto* seeds = Shown<CFrmOrigSeismicWave>();
    ASSERT_NE(seeds, nullptr);
    ui.ExpectOpenFile(seedFile);
    seeds->m_btnReadCsv->click();
    ASSERT_EQ(doc.GetSeedWaveNames(), std::vector<std::u16string>{kSeed});

    // The faults from the local J-SHIS server through the fetch button.
    Click(Step::Fault);
    auto* faults = Shown<CFrmMakeSeismicWave1>();
    ASSERT_NE(faults, nullptr);
    ASSERT_TRUE(faults->FetchButton()->isEnabled());
    faults->FetchButton()->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(faults->IsFetching());
    // The second fault of the answer is a subduction-zone model whose geometry is not asked for.
    ASSERT_EQ(doc.GetFaultCount(), 1) << ::testing::PrintToString(server.Targets());
    EXPECT_EQ(doc.m_vecFaults[0].m_strName, u"テスト断層帯");
    EXPECT_EQ(doc.m_vecFaults[0].m_nSegmentCount, 2);
    EXPECT_GT(faults->RankingGrid()->GetMaxRows(), 0);

    // Their attenuation spectra, through the page's own button.
    faults->OnBnClickedCalcAttenuation();
    auto* attenuation = Shown<CFrmMakeSeismicWave2>();
    ASSERT_NE(attenuation, nullptr);
    EXPECT_GT(attenuation->m_gridSegments->GetMaxRows(), 0);
    ASSERT_EQ(doc.m_vecFaults[0].m_vecShortestPeriods.size(), 2u);
    EXPECT_FALSE(doc.m_vecFaults[0].m_vecShortestPeriods[0].empty());

    // A lower limit marked: another row than the one marked by default.
    Click(Step::LowerSpectrum);
    auto* lower = Shown<CFrmLowerSpectrum>();
    ASSERT_NE(lower, nullptr);
    ASSERT_GE(lower->m_grid->GetMaxRows(), 2);
    const int marked = IsChecked(*lower->m_grid, 3, 1) ? 2 : 1;
    ClickCheck(*lower->m_grid, 3, marked);
    EXPECT_TRUE(IsChecked(*lower->m_grid, 3, marked));
    const std::u16string lowerName = doc.GetLowerSpectrumName();
    EXPECT_EQ(lowerName, doc.m_listLowerSpectrum.GetRecordAt(marked - 1)->m_strName);

    // The reference: the shortest-distance spectrum of the fetched fault's first segment.
    Click(Step::BaseSpectrum);
    auto* base = Shown<CFrmBaseSpectrum>();
    ASSERT_NE(base, nullptr);
    int referenceRow = 0;
    bool lowerOffered = false;
    for (std::size_t i = 0; i < base->Rows().size(); ++i) {
        const torva::ReferenceCandidate& c = base->Rows()[i];
        if (!referenceRow && c.kind == torva::kSpectrumKindShortest && c.fault == 0 && c.segment == 0)
            referenceRow = static_cast<int>(i) + 1;
        lowerOffered |= c.kind == torva::kSpectrumKindLowerLimit && c.name == lowerName;
    }
    EXPECT_TRUE(lowerOffered);
    ASSERT_GT(referenceRow, 0);
    ClickCheck(*base->m_grid, kBaseSelect, referenceRow);
    const std::u16string reference = base->Rows()[static_cast<std::size_t>(referenceRow - 1)].name;
    EXPECT_EQ(doc.m_strBaseSpectrumName, reference);

    // Adoption and fit on the adjustment page.
    Click(Step::Adjust);
    auto* adjust = Shown<CFrmAdjustSeismicWave>();
    ASSERT_NE(adjust, nullptr);
    ClickCheck(*adjust->m_grid, CFrmAdjustSeismicWave::ColAdopted, 1);
    ClickCheck(*adjust->m_grid, CFrmAdjustSeismicWave::ColAdjust, 1);
    ASSERT_TRUE(doc.IsWaveAdjusted(kSeed));
    EXPECT_EQ(doc.m_strAdoptionBaseSpectrum, reference);

    // The three result files of the adjusted waveform.
    Click(Step::Visualization);
    auto* result = Shown<CFrmVisualization>();
    ASSERT_NE(result, nullptr);
    ui.ExpectSaveFile(out + QStringLiteral("adjusted.csv"));
    result->m_btnOutputAdjust->click();
    for (const char* name : {"adjusted.csv", "adjusted_AccSpec.csv", "adjusted_FFT.csv"}) {
        const std::string bytes = FileBytes(out + QString::fromLatin1(name));
        ASSERT_FALSE(bytes.empty()) << name;
        const std::size_t firstEnd = bytes.find("\r\n");
        ASSERT_NE(firstEnd, std::string::npos) << name;
        EXPECT_EQ(bytes.rfind("ElCentro NS", 0), 0u) << name;  // the title line names the waveform
        EXPECT_GT(firstEnd, 0u) << name;
        std::size_t lines = 0, bare = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n') {
                ++lines;
                bare += i == 0 || bytes[i - 1] != '\r';
            }
        EXPECT_EQ(bare, 0u) << name;
        EXPECT_GT(lines, 100u) << name;
        EXPECT_EQ(bytes.back(), '\n') << name;
    }

    // Save, open, save again: the same bytes.
    const QString project = out + QStringLiteral("main.torv");
    const QString again = out + QStringLiteral("again.torv");
    ui.ExpectSaveFile(project);
    ASSERT_TRUE(app->OnFileSaveAs());
    EXPECT_FALSE(doc.IsModified());
    ui.ExpectOpenFile(project);
    app->OnFileOpen();
    EXPECT_EQ(doc.GetSeedWaveNames(), std::vector<std::u16string>{kSeed});
    EXPECT_TRUE(doc.IsWaveAdjusted(kSeed));
    ui.ExpectSaveFile(again);
    ASSERT_TRUE(app->OnFileSaveAs());
    const std::string saved = FileBytes(project);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved, FileBytes(again));
}
