// The spectra of the registered waveforms: which are computed, and how the results are stored.
#include <gtest/gtest.h>

#include <limits>

#include "core/ResponseSpectrum.h"
#include "core/WaveSpectrumJobs.h"
#include "document/KestruneDoc.h"
#include "support/ReferenceTestData.h"

using reference_test::Doubles;

TEST(MissingWaveSpectra, OnlyTheRecordsNotComputedAndWithUsedOnlyTheUsedOnes)
{
    CKestruneDoc doc;
    reference_test::FillProject(doc);  // used, used, unused
    // With the first record marked as computed, the records at 1 and 2 remain. The index of a job
    // is the position in the waveform list, not in the returned vector.
    doc.m_listWaves.SetSpectrumComputed(u"ダム観測波形", true);
    const auto all = torva::MissingWaveSpectra(doc.m_listWaves, false);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].index, 1);
    EXPECT_EQ(all[0].name, u"近隣観測波形");
    EXPECT_EQ(all[0].samples, doc.GetWaveSamples(u"近隣観測波形"));
    EXPECT_EQ(all[1].index, 2);
    const auto used = torva::MissingWaveSpectra(doc.m_listWaves, true);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].name, u"近隣観測波形");
}

TEST(ComputeWaveSpectra, BlanksCountAsZeroAndUnusableInputsGiveEmptySpectra)
{
    // Infinity stands for a blank sample; the third sample of the first job must act like the 0.0
    // in the comparison below.
    const double blank = std::numeric_limits<double>::infinity();
    const std::vector<torva::WaveSpectrumJob> jobs{
        {0, u"a", 0.01, {0.0, 1.0, blank, -2.0, 0.5, 0.0, 1.0, 0.0}},
        {1, u"b", 0.0, {1.0, 2.0}},
        {2, u"c", 0.01, {}},
        {3, u"d", std::numeric_limits<double>::quiet_NaN(), {1.0, 2.0}},
    };
    const auto results = torva::ComputeWaveSpectra(jobs);
    ASSERT_EQ(results.size(), 4u);
    Doubles periods, values;
    CalcAccResponseSpectrum({0.0, 1.0, 0.0, -2.0, 0.5, 0.0, 1.0, 0.0}, periods, values, 0.01);
    EXPECT_EQ(results[0].periods, periods);
    EXPECT_EQ(results[0].values, values);
    EXPECT_EQ(results[0].name, u"a");
    // A zero step, no samples and a NaN step each give empty spectra, yet the result keeps its
    // place and index.
    for (std::size_t k = 1; k < 4; ++k) {
        EXPECT_TRUE(results[k].periods.empty()) << k;
        EXPECT_TRUE(results[k].values.empty()) << k;
        EXPECT_EQ(results[k].index, static_cast<int>(k));
    }
}

TEST(StoreWaveSpectra, StoresByRecordAndSkipsARecordThatChanged)
{
    CKestruneDoc doc;
    reference_test::FillProject(doc);
    const auto results = torva::ComputeWaveSpectra(torva::MissingWaveSpectra(doc.m_listWaves, false));
    std::vector<torva::WaveSpectrumResult> stale = results;
    stale[2].name = u"別の波形";   // the record at index 2 bears another name
    stale.push_back({7, u"x", {1.0}, {2.0}});  // no record at the index
    // Of the four entries, those at 0 and 1 match a record by index and name. The renamed one and
    // the one at index 7 are passed over, which leaves 2.
    EXPECT_EQ(torva::StoreWaveSpectra(doc, stale), 2);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.m_listWaves.IsSpectrumComputed(u"ダム観測波形"));
    EXPECT_EQ(doc.GetWaveSpectrumValues(u"近隣観測波形"), results[1].values);
    EXPECT_FALSE(doc.m_listWaves.IsSpectrumComputed(u"過去の記録"));
    EXPECT_TRUE(doc.GetWaveSpectrumValues(u"過去の記録").empty());
    EXPECT_EQ(doc.GetWaveSpectrumPeriods(u"ダム観測波形").size(), 512u);
    // The record at 2 still lacks its spectrum, but it is unused and so does not appear when
    // asking for the used ones.
    EXPECT_TRUE(torva::MissingWaveSpectra(doc.m_listWaves, true).empty());
}
