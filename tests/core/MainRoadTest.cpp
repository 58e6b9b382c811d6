// The main road through the portable library in one run: a new project with the shipped tables,
// a seed waveform and a fault, the fault's distances and attenuation spectra, the seed fitted to a
// lower-limit spectrum, then saved and opened again without losing a bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/DamAttenuation.h"
#include "core/FaultDistance.h"
#include "core/ResponseSpectrum.h"
#include "core/SpectralFitting.h"
#include "document/DataTables.h"
#include "document/FaultRecord.h"
#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"
#include "document/ProjectFile.h"
#include "document/TextConversion.h"
#include "document/WaveList.h"
#include "support/FaultBuilder.h"
#include "support/KestruneDocTestSupport.h"

namespace fs = std::filesystem;

namespace {

// The application's part: the presence checks look at the source tree's shipped tables.
class ShippedTablesHost : public doctest_support::RecorderHost {
public:
    bool CheckDamCoefFiles(std::vector<std::u16string>& paths) override
    {
        return torva::CheckDamCoefFiles(Folder(), paths);
    }
    bool CheckSystemDataFiles(std::vector<std::u16string>& paths) override
    {
        return torva::CheckSystemDataFiles(Folder(), paths);
    }
    bool CheckLowSpecFiles(std::vector<std::u16string>& paths) override
    {
        return torva::CheckLowSpecFiles(Folder(), paths);
    }

private:
    static std::u16string Folder() { return torva::Utf8ToUtf16(TORVA_SHIPPED_TABLES_DIR "/"); }
};

std::vector<double> ReadElCentroGal()
{
    std::ifstream in(TORVA_TESTDATA_DIR "/elcentro_ns_1940.dat");
    std::vector<double> samples;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        double g = 0.0;
        while (fields >> g) samples.push_back(g * 980.665);
    }
    return samples;
}

// One segment 20 km long and 10 km wide, its origin 5 km east and 5 km north of the site.
CFaultRecord MakeFault()
{
    using F = CFaultRecord;
    return testsupport::FaultBuilder(u"試験断層", 1)
        .Text(&F::m_strNumber, u"1")
        .Text(&F::m_strCode, u"TEST_F001")
        .Text(&F::m_strMagnitude, u"7.0")
        .Same(&F::m_vecOriginLongitudes, std::u16string(u"135.0"))
        .Same(&F::m_vecOriginLatitudes, std::u16string(u"35.0"))
        .Same(&F::m_vecTopDepths, std::u16string(u"2"))
        .Same(&F::m_vecLengths, std::u16string(u"20"))
        .Same(&F::m_vecWidths, std::u16string(u"10"))
        .Same(&F::m_vecStrikes, std::u16string(u"45"))
        .Same(&F::m_vecDips, std::u16string(u"60"))
        .Build();
}

bool AllFinite(const std::vector<double>& v)
{
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

bool Descending(const std::vector<double>& v)
{
    return std::is_sorted(v.rbegin(), v.rend());
}

struct MessageLog {
    MessageLog()
    {
        torva::SetMessageSink([this](const torva::MessageRequest& r) {
            texts.push_back(r.text);
            return torva::MessageAnswer::Ok;
        });
    }
    ~MessageLog() { torva::SetMessageSink({}); }
    std::vector<std::u16string> texts;
};

}  // namespace

TEST(MainRoad, NewProjectFaultSpectraFitSaveAndOpen)
{
    MessageLog messages;
    ShippedTablesHost host;
    torva::ShippedTableLoader loader;
    CKestruneDoc doc(&host, &loader);
    ASSERT_TRUE(doc.ResetToDefaults());
    ASSERT_EQ(doc.m_vecDamCoef.size(), 4u);
    ASSERT_GE(doc.m_listLowerSpectrum.GetCount(), 3);
    ASSERT_FALSE(doc.m_vecFaultTable.empty());

    // The fault: centre depth, distances on the 2 km grids, then its two attenuation spectra.
    CFaultRecord fault = MakeFault();
    const std::vector<double> tops = TextsToDoubles(fault.m_vecTopDepths);
    const std::vector<double> lengths = TextsToDoubles(fault.m_vecLengths);
    const std::vector<double> widths = TextsToDoubles(fault.m_vecWidths);
    const std::vector<double> strikes = TextsToDoubles(fault.m_vecStrikes);
    const std::vector<double> dips = TextsToDoubles(fault.m_vecDips);
    const std::vector<double> x0{5.0}, y0{5.0};
    fault.SetCenterDepths(CalcCenterDepths(tops, widths, dips));
    fault.SetShortestDistances(CalcShortestDistances(strikes, dips, widths, lengths, tops, x0, y0, 0.0, 0.0));
    fault.SetEquivalentDistances(
        CalcEquivalentHypocentralDistances(strikes, dips, widths, lengths, tops, x0, y0, 0.0, 0.0));
    doc.m_vecFaults.push_back(fault);

    const double R = doc.m_vecFaults[0].m_vecShortestDistances[0];
    const double Xeq = doc.m_vecFaults[0].m_vecEquivalentDistances[0];
    EXPECT_NEAR(doc.m_vecFaults[0].m_vecCenterDepths[0], 2.0 + 5.0 * std::sin(60.0 * M_PI / 180.0), 1e-12);
    EXPECT_GT(R, 0.0);
    EXPECT_GT(Xeq, R);

    doc.m_strAttenuationEquation = CKestruneDoc::kHorizontalEquation;
    ASSERT_TRUE(CalcDamAttenuationSpectra(doc));
    const CFaultRecord& f = doc.m_vecFaults[0];
    ASSERT_EQ(f.m_vecShortestPeriods.size(), 1u);
    ASSERT_FALSE(f.m_vecShortestValues[0].empty());
    ASSERT_FALSE(f.m_vecEquivalentValues[0].empty());
    EXPECT_TRUE(Descending(f.m_vecShortestPeriods[0]));
    EXPECT_TRUE(AllFinite(f.m_vecShortestValues[0]));
    EXPECT_TRUE(AllFinite(f.m_vecEquivalentValues[0]));

    // The seed waveform with its response spectrum, fitted to the first lower-limit spectrum.
    const std::vector<double> seed = ReadElCentroGal();
    ASSERT_EQ(seed.size(), 1560u);
    CWaveRecord wave;
    wave.m_strName = u"El Centro NS";
    wave.m_dTimeStep = 0.02;
    wave.m_vecSamples = seed;
    CalcAccResponseSpectrum(seed, wave.m_vecSpectrumPeriods, wave.m_vecSpectrumValues, wave.m_dTimeStep);
    wave.m_bSpectrumComputed = true;
    ASSERT_EQ(wave.m_vecSpectrumPeriods.size(), 780u);
    EXPECT_TRUE(Descending(wave.m_vecSpectrumPeriods));

    const CWaveRecord* target = doc.m_listLowerSpectrum.GetRecordAt(0);
    ASSERT_NE(target, nullptr);
    std::vector<double> adjusted;
    const bool converged = AdjustWaveToSpectrum(doc.m_nMaxIterations, seed, target->m_vecSpectrumPeriods,
                                                target->m_vecSpectrumValues, adjusted, doc.m_dConvergenceLimit,
                                                wave.m_dTimeStep);
    EXPECT_TRUE(converged);
    ASSERT_EQ(adjusted.size(), 2048u);  // padded to the next power of two and kept so
    EXPECT_TRUE(AllFinite(adjusted));
    wave.m_vecAdjustedSamples = adjusted;
    CalcAccResponseSpectrum(adjusted, wave.m_vecAdjustedPeriods, wave.m_vecAdjustedValues, wave.m_dTimeStep);
    wave.m_bAdjusted = true;
    wave.m_bAdopted = true;
    doc.m_listWaves.AddRecord(wave);
    doc.SetModifiedFlag(true);

    // The adjusted waveform's spectrum follows the target where the target is given.
    const double tMax = target->m_vecSpectrumPeriods.front();
    const double tMin = target->m_vecSpectrumPeriods.back();
    CSpectrumCurve curve;
    curve.AppendFrequenciesFromPeriods(target->m_vecSpectrumPeriods);
    curve.AppendValues(target->m_vecSpectrumValues);
    int compared = 0;
    double worst = 0.0;
    for (std::size_t i = 0; i < wave.m_vecAdjustedPeriods.size(); ++i) {
        const double T = wave.m_vecAdjustedPeriods[i];
        if (T < tMin || T > tMax) continue;
        // Linear interpolation of the target over frequency, as the fit compares them.
        const double fq = 1.0 / T;
        const auto& fr = curve.Frequencies();
        const auto& va = curve.Values();
        for (std::size_t k = 0; k + 1 < fr.size(); ++k) {
            const double lo = std::min(fr[k], fr[k + 1]), hi = std::max(fr[k], fr[k + 1]);
            if (fq < lo || fq > hi || hi == lo) continue;
            const double t = (fq - fr[k]) / (fr[k + 1] - fr[k]);
            const double expected = va[k] + t * (va[k + 1] - va[k]);
            worst = std::max(worst, std::abs(wave.m_vecAdjustedValues[i] / expected - 1.0));
            ++compared;
            break;
        }
    }

    EXPECT_GT(compared, 100);
    // The fit bounds the root mean square of the deviation; single points stray further.
    EXPECT_LT(worst, 0.3);

    // Saved and opened into another document: every record comes back bit for bit.
    const fs::path folder = fs::temp_directory_path() / ("torva-mainroad-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "本体.torv";
    ASSERT_TRUE(torva::SaveProjectFile(doc, file));
    EXPECT_FALSE(doc.IsModified());

    CKestruneDoc opened(&host, &loader);
    ASSERT_TRUE(opened.ResetToDefaults());
    ASSERT_TRUE(torva::OpenProjectFile(opened, file));
    EXPECT_TRUE(opened.m_listWaves == doc.m_listWaves);
    EXPECT_TRUE(opened.m_listLowerSpectrum == doc.m_listLowerSpectrum);
    ASSERT_EQ(opened.m_vecFaults.size(), 1u);
    EXPECT_TRUE(opened.m_vecFaults[0] == doc.m_vecFaults[0]);
    EXPECT_EQ(opened.m_vecDamCoef.size(), doc.m_vecDamCoef.size());

    // And it writes the same bytes again.
    const fs::path again = folder / "again.torv";
    ASSERT_TRUE(torva::SaveProjectFile(opened, again));
    std::vector<std::uint8_t> a, b;
    ASSERT_TRUE(torva::ReadWholeFile(file, a));
    ASSERT_TRUE(torva::ReadWholeFile(again, b));
    EXPECT_EQ(a, b);
    fs::remove_all(folder);

    EXPECT_TRUE(messages.texts.empty());
}
