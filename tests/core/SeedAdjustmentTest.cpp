// The adjustment step's document side: where the reference comes from, whose display flag follows
// the reference check, the adoption, the fit's settings from a project file and what a fit stores.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "core/SeedAdjustment.h"
#include "core/SpectralFitting.h"
#include "core/WaveSpectrumJobs.h"
#include "document/KestruneDoc.h"
#include "support/CoreTestData.h"
#include "support/ReferenceTestData.h"

using reference_test::Doubles;

namespace {

const std::u16string kSeed = u"過去の記録";

// The project of the reference tests with the spectra of the waveforms and segments computed.
void Fill(CKestruneDoc& doc)
{
    // The waveforms must be in place before their missing spectra are computed, and the flag is
    // cleared at the end so that a later change shows.
    reference_test::FillProject(doc);
    torva::StoreWaveSpectra(doc, torva::ComputeWaveSpectra(torva::MissingWaveSpectra(doc.m_listWaves, false)));
    for (CFaultRecord& fault : doc.m_vecFaults)
        for (std::size_t j = 0; j < fault.m_vecShortestPeriods.size(); ++j) {
            fault.m_vecShortestPeriods[j] = reference_test::kPeriods;
            // Flat curves whose height tells the segment and the distance type: 300 + j for the
            // shortest distance and 200 + j for the equivalent one. A peak of 201 can therefore
            // come only from the equivalent curve of j = 1.
            fault.m_vecShortestValues[j] = Doubles(reference_test::kPeriods.size(), 300.0 + j);
            fault.m_vecEquivalentPeriods[j] = reference_test::kPeriods;
            fault.m_vecEquivalentValues[j] = Doubles(reference_test::kPeriods.size(), 200.0 + j);
        }
    doc.SetModifiedFlag(false);
}

}  // namespace

TEST(FindAdjustReference, SourcesInTheirOrderEachOnlyOnItsPath)
{
    // The two paths and the three possible marks are set independently, so a case can mark a
    // source whose path is off. Tag 0 with an empty name means that no reference was found.
    struct Case {
        const char* what;
        bool nearSite, attenuation, markWave, markSegment, markLower;
        int tag;
        std::u16string name;
    };
    // The order is waveform, segment, lower limit. A mark whose path is off is passed over and the
    // search goes on to the next source, while the lower limit counts whichever paths are on.
    const Case cases[] = {
        {"none marked", true, true, false, false, false, 0, u""},
        {"near-site first", true, true, true, true, true, torva::kAdjustRefNearSite, u"近隣観測波形"},
        {"near-site mark off its path", false, true, true, true, true, torva::kAdjustRefFault,
         u"(等価震源距離)(2)中央断層帯"},
        {"segment before lower limit", true, true, false, true, true, torva::kAdjustRefFault,
         u"(等価震源距離)(2)中央断層帯"},
        {"segment mark off its path", true, false, false, true, true, torva::kAdjustRefLowerLimit,
         reference_test::kLowerDefault},
        {"lower limit on either path", false, false, false, false, true, torva::kAdjustRefLowerLimit,
         reference_test::kLowerDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKestruneDoc doc;
        Fill(doc);
        doc.m_bUseNearSite = c.nearSite;
        doc.m_bUseAttenuation = c.attenuation;
        if (c.markWave) doc.m_listWaves.SetBaseSelected(u"近隣観測波形", true);
        if (c.markSegment) {
            // A later mark replaces an earlier one: the first fault's, then segment 2 of the second.
            doc.m_vecFaults[0].m_vecShortestSelected[0] = true;
            // Index 1 is the segment shown as (2) in the expected name.
            doc.m_vecFaults[1].m_vecEquivalentSelected[1] = true;
        }
        if (c.markLower) doc.m_listLowerSpectrum.SetActiveBaseSelected();
        const torva::AdjustReference ref = torva::FindAdjustReference(doc);
        EXPECT_EQ(ref.tag, c.tag);
        EXPECT_EQ(ref.name, c.name);
        if (c.tag == torva::kAdjustRefFault) {
            // 200 + 1 for index 1 of the equivalent-distance curves, which shows that the curve
            // belongs to the same segment as the name.
            EXPECT_EQ(ref.values, Doubles(reference_test::kPeriods.size(), 201.0));
            EXPECT_DOUBLE_EQ(ref.peak, 201.0);
        }
        // Looking up the reference is a read and must leave the document unmodified.
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST(FindAdjustReference, ASegmentCountFromAFileBoundsNothing)
{
    CKestruneDoc doc;
    Fill(doc);
    // The count now disagrees with the segment vectors, which keep their size. A loop bounded by
    // the count would read far past their end, so the vectors have to set the bound.
    doc.m_vecFaults[1].m_nSegmentCount = std::numeric_limits<int>::max();
    // The mark sits on the last segment, so the search has to go through all of them to find it.
    doc.m_vecFaults[1].m_vecShortestSelected[2] = true;
    const auto start = std::chrono::steady_clock::now();
    const torva::AdjustReference ref = torva::FindAdjustReference(doc);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(ref.name, u"(最短距離)(3)中央断層帯");
}

TEST(SetAdjustReferenceShown, ReachesEveryMarkedSourceOnItsPathOnly)
{
    CKestruneDoc doc;
    Fill(doc);
    // All three kinds of source are marked at once, one of them on the path switched off below.
    doc.m_listWaves.SetBaseSelected(u"ダム観測波形", true);
    doc.m_vecFaults[1].m_vecEquivalentSelected[0] = true;
    doc.m_listLowerSpectrum.SetActiveBaseSelected();
    doc.m_bUseAttenuation = false;
    torva::SetAdjustReferenceShown(doc, false);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.m_listWaves.IsBaseShownOnAdjust(u"ダム観測波形"));
    // On the near-site path but not marked, so it keeps its flag.
    EXPECT_TRUE(doc.m_listWaves.IsBaseShownOnAdjust(u"近隣観測波形"));
    EXPECT_TRUE(doc.m_vecFaults[1].m_vecEquivalentShownOnAdjust[0]);  // off its path
    EXPECT_FALSE(doc.IsLowerSpectrumShownOnAdjust());
    // With the path on again the same call reaches the segment. The shortest-distance curve of
    // that segment is not marked and stays shown.
    doc.m_bUseAttenuation = true;
    torva::SetAdjustReferenceShown(doc, false);
    EXPECT_FALSE(doc.m_vecFaults[1].m_vecEquivalentShownOnAdjust[0]);
    EXPECT_TRUE(doc.m_vecFaults[1].m_vecShortestShownOnAdjust[0]);
}

TEST(AdoptSeed, OneAdoptedWaveformAndTheReferenceOfTheAdoption)
{
    CKestruneDoc doc;
    Fill(doc);
    torva::AdoptSeed(doc, u"ダム観測波形", u"基準A");
    // The second adoption replaces the first in both places: the flag moves to the new waveform
    // and the stored reference name is overwritten.
    torva::AdoptSeed(doc, kSeed, u"基準B");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.m_bSeedAdopted);
    EXPECT_EQ(doc.m_strAdoptionBaseSpectrum, u"基準B");
    EXPECT_FALSE(doc.m_listWaves.IsAdopted(u"ダム観測波形"));
    EXPECT_TRUE(doc.m_listWaves.IsAdopted(kSeed));
}

TEST(SeedFit, SettingsNoFitCanUseFailAtOnce)
{
    CKestruneDoc doc;
    Fill(doc);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // fits tells whether the pair of settings may start a fit at all, not whether the fit would
    // converge.
    struct Case {
        int iterations;
        double limit;
        bool fits;
    };
    // Both ends of the range, 1 and 10000 iterations, are accepted, and 0 and 10001 just outside
    // are refused. The pair of the largest int and 1e-300 would keep a fit running almost without
    // end if it were only found out by trying.
    const Case cases[] = {{100, 0.05, true},   {1, 0.05, true},    {10000, 0.05, true}, {0, 0.05, false},
                          {10001, 0.05, false}, {std::numeric_limits<int>::max(), 1e-300, false},
                          {-5, 0.05, false},    {100, 0.0, false},  {100, -0.1, false},  {100, nan, false},
                          {100, inf, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iterations << " " << c.limit);
        // The settings are written straight into the document, as values read from a project file
        // would arrive, so the request has to carry them on to the check.
        doc.m_nMaxIterations = c.iterations;
        doc.m_dConvergenceLimit = c.limit;
        const torva::FitRequest request =
            torva::SeedFitRequest(doc, kSeed, reference_test::kPeriods, doc.GetLowerSpectrumValues());
        EXPECT_EQ(torva::CanFit(request), c.fits);
        if (!c.fits) {
            // The time limit tells an immediate refusal from a fit that runs first and then
            // reports failure.
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(torva::RunFit(request).converged);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        }
    }
}

TEST(StoreSeedFit, AConvergedFitStoresSamplesSpectrumAndFlagAFailedOneNothing)
{
    CKestruneDoc doc;
    Fill(doc);
    const std::vector<double> record = coretest::LoadElCentroGal();
    ASSERT_FALSE(record.empty());
    // Samples and time step must be replaced before the request is built from them.
    doc.m_listWaves.SetSamples(kSeed, record);
    doc.m_listWaves.SetTimeStep(kSeed, coretest::kElCentroDt);
    doc.SetModifiedFlag(false);
    const torva::FitRequest request = torva::SeedFitRequest(doc, kSeed, {5.0, 3.0, 2.0, 1.0, 0.64, 0.3, 0.15, 0.1, 0.05},
                                                            {60, 110, 170, 330, 500, 500, 420, 330, 250});
    // A default outcome counts as not converged, so storing it must be refused and must leave both
    // the document and its flag as they were.
    torva::FitOutcome failed;
    EXPECT_FALSE(torva::StoreSeedFit(doc, kSeed, failed));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.IsWaveAdjusted(kSeed));

    const torva::FitOutcome outcome = torva::RunFit(request);
    ASSERT_TRUE(outcome.converged);
    ASSERT_TRUE(torva::StoreSeedFit(doc, kSeed, outcome));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.IsWaveAdjusted(kSeed));
    // The record is lengthened to a power of two for the fit, so the stored waveform is longer
    // than the seed.
    EXPECT_EQ(doc.GetAdjustedWave(kSeed).size(), 2048u);
    EXPECT_EQ(doc.GetAdjustedSpectrumValues(kSeed), outcome.adjustedValues);
    EXPECT_TRUE(torva::HasAdjustedSeed(doc));

    double area = 0.0, peak = 0.0;
    // The flag picks the curve: true gives the figures of the adjusted spectrum, false those of
    // the seed before the fit. Both results come back through the last two arguments.
    torva::SeedSpectrumFigures(doc, kSeed, true, area, peak);
    EXPECT_DOUBLE_EQ(area, CalcTrapezoidArea(outcome.adjustedPeriods, outcome.adjustedValues));
    EXPECT_DOUBLE_EQ(peak, doc.GetAdjustedPeak(kSeed));
    torva::SeedSpectrumFigures(doc, kSeed, false, area, peak);
    EXPECT_DOUBLE_EQ(peak, doc.GetWavePeak(kSeed));
}
