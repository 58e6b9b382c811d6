/*
 * Exercises a list of wave records that can be addressed by name, by position or by mark. Names
 * need not be unique: a by-name write generally reaches each matching record, while a by-name read
 * answers for the first match, and the first graph settings block is the exception. The tests
 * write through the list and then look at single records through GetRecordAt, whose pointer is
 * also used to make duplicates differ before a read. Each test builds its own list, so no state
 * passes between them.
 */
#include "document/WaveList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A list with two records named "A" around a "B": the by-name rules show on the duplicates.
CWaveList MakeListWithDuplicates()
{
    CWaveList list;
    list.Add(u"A");
    list.Add(u"B");
    list.Add(u"A");
    return list;
}

TEST(CWaveList, IndexOfCountsRecordsBeforeTheFirstMatch)
{
    // A miss returns the number of records passed, not a negative value: 0 for the empty list and
    // 3 after X, Y and Z. A caller must therefore compare the result with the count before using
    // it as an index. The second Y lands at 3, yet the answer stays 1.
    CWaveList list;
    EXPECT_EQ(list.IndexOf(u"A"), 0);
    list.Add(u"X");
    list.Add(u"Y");
    list.Add(u"Z");
    EXPECT_EQ(list.IndexOf(u"A"), 3);
    list.Add(u"Y");
    EXPECT_EQ(list.IndexOf(u"Y"), 1);
}

TEST(CWaveList, NamesMatchExactly)
{
    CWaveList list;
    list.Add(u"波形A");
    // The small letter and the trailing space each make a different name, so neither write finds a
    // record and the time step keeps its initial 0.0.
    list.SetTimeStep(u"波形a", 0.5);
    list.SetTimeStep(u"波形A ", 0.5);
    EXPECT_EQ(list.GetTimeStep(u"波形A"), 0.0);
    EXPECT_EQ(list.IndexOf(u"波形a"), 1);
    EXPECT_EQ(list.IndexOf(u" 波形A"), 1);
}

TEST(CWaveList, WritesChangeEveryMatchAndReadsTakeTheFirst)
{
    CWaveList list = MakeListWithDuplicates();
    list.SetTimeStep(u"A", 0.02);
    EXPECT_EQ(list.GetRecordAt(0)->m_dTimeStep, 0.02);
    EXPECT_EQ(list.GetRecordAt(1)->m_dTimeStep, 0.0);
    EXPECT_EQ(list.GetRecordAt(2)->m_dTimeStep, 0.02);
    // The two "A" records now hold 0.02 and 0.05, so the value read back tells which of them
    // answered.
    list.GetRecordAt(2)->m_dTimeStep = 0.05;
    EXPECT_EQ(list.GetTimeStep(u"A"), 0.02);

    list.SetSamples(u"A", {1.0, 2.0});
    list.GetRecordAt(2)->m_vecSamples = {9.0};
    EXPECT_EQ(list.GetSamples(u"A"), (std::vector<double>{1.0, 2.0}));
    list.SetAdjustedSamples(u"A", {3.0});
    // The duplicate has to be checked through its record, because a by-name read would only show
    // that the first one was emptied.
    list.ClearAdjustedSamples(u"A");
    EXPECT_TRUE(list.GetRecordAt(0)->m_vecAdjustedSamples.empty());
    EXPECT_TRUE(list.GetRecordAt(2)->m_vecAdjustedSamples.empty());
}

// Every flag pair follows the rule: the setter changes each record with the name, the reader
// answers for the first one.
struct FlagAccess {
    // Shown in the failure trace, since one loop body serves all the flags.
    const char* label;
    void (CWaveList::*set)(const std::u16string&, bool);
    bool (CWaveList::*get)(const std::u16string&) const;
    // Gives direct access to the stored flag, so the setter can be checked without relying on the
    // getter, and the getter without relying on the setter.
    bool CWaveRecord::*field;
};

TEST(CWaveList, FlagWritesAndReadsFollowTheByNameRule)
{
    const FlagAccess flags[] = {
        {"spectrum computed", &CWaveList::SetSpectrumComputed, &CWaveList::IsSpectrumComputed, &CWaveRecord::m_bSpectrumComputed},
        {"current", &CWaveList::SetCurrentFlag, &CWaveList::IsCurrent, &CWaveRecord::m_bCurrent},
        {"damsite shown", &CWaveList::SetDamsiteShown, &CWaveList::IsDamsiteShown, &CWaveRecord::m_bDamsiteShown},
        {"damsite used", &CWaveList::SetDamsiteUsed, &CWaveList::IsDamsiteUsed, &CWaveRecord::m_bDamsiteUsed},
        {"base shown", &CWaveList::SetBaseShown, &CWaveList::IsBaseShown, &CWaveRecord::m_bBaseShown},
        {"base selected", &CWaveList::SetBaseSelected, &CWaveList::IsBaseSelected, &CWaveRecord::m_bBaseSelected},
        {"base shown on adjust", &CWaveList::SetBaseShownOnAdjust, &CWaveList::IsBaseShownOnAdjust, &CWaveRecord::m_bBaseShownOnAdjust},
        {"shown on adjust", &CWaveList::SetShownOnAdjust, &CWaveList::IsShownOnAdjust, &CWaveRecord::m_bShownOnAdjust},
        {"adopted", &CWaveList::SetAdopted, &CWaveList::IsAdopted, &CWaveRecord::m_bAdopted},
        {"adjust checked", &CWaveList::SetAdjustChecked, &CWaveList::IsAdjustChecked, &CWaveRecord::m_bAdjustChecked},
        {"adjusted", &CWaveList::SetAdjusted, &CWaveList::IsAdjusted, &CWaveRecord::m_bAdjusted},
    };
    for (const FlagAccess& f : flags) {
        SCOPED_TRACE(f.label);
        for (bool value : {true, false}) {
            // A new list is needed for each value because the body alters both "B" and the last
            // record by hand.
            CWaveList list = MakeListWithDuplicates();
            // "B" starts with the opposite value, so a setter that ignored the name would be
            // noticed. With value true, "B" holds false and must still hold false afterwards.
            list.GetRecordAt(1)->*f.field = !value;
            (list.*f.set)(u"A", value);
            EXPECT_EQ(list.GetRecordAt(0)->*f.field, value);
            EXPECT_EQ(list.GetRecordAt(1)->*f.field, !value);
            EXPECT_EQ(list.GetRecordAt(2)->*f.field, value);
            // Only the last "A" is flipped, so a getter that answered from the last match would
            // return !value.
            list.GetRecordAt(2)->*f.field = !value;
            EXPECT_EQ((list.*f.get)(u"A"), value);
            // A missing name reads as false even for flags that start as true in a new record,
            // such as m_bDamsiteShown.
            EXPECT_FALSE((list.*f.get)(u"missing"));
        }
    }
}

TEST(CWaveList, FirstGraphSettingsBlockIsWrittenInTheFirstRecordOnly)
{
    // Three calls stop at the first match here: SetGraphSettings, ResetGraphSettings and
    // ResetGraphColors. Code that needs a duplicate's first block changed has to go through the
    // record itself.
    CWaveList list = MakeListWithDuplicates();
    GraphSettings changed;
    changed.m_dTimeMax = 60.0;
    changed.m_clrTimeCurve = 0x00000001;
    list.SetGraphSettings(u"A", changed);
    EXPECT_EQ(list.GetRecordAt(0)->m_graphSettings, changed);
    EXPECT_EQ(list.GetRecordAt(2)->m_graphSettings, GraphSettings());
    EXPECT_EQ(list.GetGraphSettings(u"A"), changed);

    // The last record gets the changed block directly, so a reset that went past the first match
    // would turn its 60.0 into 30.0.
    list.GetRecordAt(2)->m_graphSettings = changed;
    // Resetting the settings leaves the colours alone: the time maximum returns to 30.0 while the
    // curve colour stays 0x00000001 until ResetGraphColors is called.
    list.ResetGraphSettings(u"A");
    EXPECT_EQ(list.GetRecordAt(0)->m_graphSettings.m_dTimeMax, 30.0);
    EXPECT_EQ(list.GetRecordAt(0)->m_graphSettings.m_clrTimeCurve, 0x00000001u);
    EXPECT_EQ(list.GetRecordAt(2)->m_graphSettings.m_dTimeMax, 60.0);

    list.ResetGraphColors(u"A");
    EXPECT_EQ(list.GetRecordAt(0)->m_graphSettings.m_clrTimeCurve, kDefaultCurveColor);
    EXPECT_EQ(list.GetRecordAt(2)->m_graphSettings.m_clrTimeCurve, 0x00000001u);

    // The second block follows the ordinary rule.
    list.SetGraphSettings2(u"A", changed);
    EXPECT_EQ(list.GetRecordAt(0)->m_graphSettings2, changed);
    EXPECT_EQ(list.GetRecordAt(1)->m_graphSettings2, MakeDefaultGraphSettings2());
    EXPECT_EQ(list.GetRecordAt(2)->m_graphSettings2, changed);
}

TEST(CWaveList, RemoveErasesEveryMatchAndKeepsTheOrder)
{
    CWaveList list = MakeListWithDuplicates();
    list.Add(u"C");
    list.Remove(u"A");
    EXPECT_EQ(list.GetNames(), (std::vector<std::u16string>{u"B", u"C"}));
    // Removing an unknown name is a harmless no-op, so callers need not look it up first.
    list.Remove(u"missing");
    EXPECT_EQ(list.GetCount(), 2);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(CWaveList, RemoveByARecordsOwnNameRemovesOnlyThatName)
{
    // The name passed is the first record's own: the erase must not compare against moved text.
    CWaveList list;
    list.Add(u"A");
    list.Add(u"B");
    list.Add(u"A");
    list.Add(u"C");
    // Erasing moves later records down. If the comparison still read the name from slot 0 after
    // "B" had moved there, it would begin to drop "B" instead of the second "A".
    list.Remove(list.GetRecordAt(0)->m_strName);
    EXPECT_EQ(list.GetNames(), (std::vector<std::u16string>{u"B", u"C"}));
}

TEST(CWaveList, CurrentMarksExactlyTheMatchingRecords)
{
    CWaveList list = MakeListWithDuplicates();
    // SetCurrent also takes the mark away from records that do not match, which is why "B" loses
    // it when "A" is chosen.
    list.SetCurrent(u"B");
    EXPECT_EQ(list.GetCurrentName(), u"B");
    list.SetCurrent(u"A");
    EXPECT_TRUE(list.GetRecordAt(0)->m_bCurrent);
    EXPECT_FALSE(list.GetRecordAt(1)->m_bCurrent);
    EXPECT_TRUE(list.GetRecordAt(2)->m_bCurrent);
    // With no match only the clearing takes effect, so an unknown name leaves the list without a
    // current record.
    list.SetCurrent(u"missing");
    EXPECT_EQ(list.GetCurrentName(), u"");
}

TEST(CWaveList, ActiveOperationsAddressTheMarkedRecords)
{
    CWaveList list;
    list.AddSpectrum(u"h17", {2.0, 1.0}, {100.0, 300.0});
    list.AddSpectrum(u"h20_h", {3.0, 1.5}, {250.0, 50.0});
    list.AddSpectrum(u"h20_v", {1.0}, {10.0});

    // With nothing marked, the active readers fall back to an empty name, empty vectors, 0.0 and
    // false, so they can be called before any choice is made.
    EXPECT_EQ(list.GetActiveName(), u"");
    EXPECT_TRUE(list.GetActivePeriods().empty());
    EXPECT_TRUE(list.GetActiveValues().empty());
    EXPECT_EQ(list.GetActivePeakSample(), 0.0);
    EXPECT_FALSE(list.IsActiveBaseSelected());
    list.SetActiveBaseColor(0x00FF00FF);  // no active record: nothing changes
    EXPECT_EQ(list.GetBaseColor(u"h17"), 0u);

    // Unlike SetCurrent, SetActive changes one name and leaves other marks in place, so both h20
    // records are now active. Readers answer for the earlier one; setters change both.
    list.SetActive(u"h20_h", true);
    list.SetActive(u"h20_v", true);
    EXPECT_EQ(list.GetActiveName(), u"h20_h");
    EXPECT_EQ(list.GetActivePeriods(), (std::vector<double>{3.0, 1.5}));
    EXPECT_EQ(list.GetActiveValues(), (std::vector<double>{250.0, 50.0}));
    EXPECT_EQ(list.GetActivePeakSample(), 250.0);

    list.SetActiveBaseColor(0x00FF00FF);
    list.SetActiveSpectrumArea(12.5);
    list.SetActiveBaseSelected();
    // The shown flags start as true, so only writing false makes the change visible and lets h17,
    // still true, prove that unmarked records are left out.
    list.SetActiveBaseShown(false);
    list.SetActiveBaseShownOnAdjust(false);
    for (const char16_t* name : {u"h20_h", u"h20_v"}) {
        EXPECT_EQ(list.GetBaseColor(name), 0x00FF00FFu);
        EXPECT_EQ(list.GetSpectrumArea(name), 12.5);
        EXPECT_TRUE(list.IsBaseSelected(name));
        EXPECT_FALSE(list.IsBaseShown(name));
        EXPECT_FALSE(list.IsBaseShownOnAdjust(name));
    }
    EXPECT_EQ(list.GetBaseColor(u"h17"), 0u);
    EXPECT_TRUE(list.IsBaseShown(u"h17"));
    // Gives the second active record its own colour, so the next read shows that the first active
    // record answers.
    list.SetBaseColor(u"h20_v", 0x00000002);
    EXPECT_EQ(list.GetActiveBaseColor(), 0x00FF00FFu);
    EXPECT_TRUE(list.IsActiveBaseSelected());
    EXPECT_FALSE(list.IsActiveBaseShown());
    EXPECT_FALSE(list.IsActiveBaseShownOnAdjust());

    list.ClearBaseSelected();
    EXPECT_FALSE(list.IsBaseSelected(u"h20_h"));
    EXPECT_FALSE(list.IsBaseSelected(u"h20_v"));
}

TEST(CWaveList, PeaksStartFromTheFirstValue)
{
    // The search has to start from the first value, not from zero: for -3.0 and -1.0 a start at
    // zero would report 0.0 instead of -1.0. An empty vector and a missing name also give 0.0, so
    // that result alone does not prove that data exists.
    CWaveList list;
    list.AddSpectrum(u"empty", {}, {});
    list.AddSpectrum(u"mixed", {3.0, 2.0, 1.0}, {1.0, 5.0, 3.0});
    list.AddSpectrum(u"negative", {2.0, 1.0}, {-3.0, -1.0});
    EXPECT_EQ(list.GetPeakSample(u"empty"), 0.0);
    EXPECT_EQ(list.GetPeakSample(u"mixed"), 5.0);
    EXPECT_EQ(list.GetPeakSample(u"negative"), -1.0);
    EXPECT_EQ(list.GetPeakSample(u"missing"), 0.0);
    // The adjusted values have a peak of their own: -2.0 here, while "mixed" has no adjusted
    // values and gives 0.0 despite its ordinary peak of 5.0.
    list.SetAdjustedValues(u"negative", {-7.0, -2.0, -9.0});
    EXPECT_EQ(list.GetPeakAdjustedSample(u"negative"), -2.0);
    EXPECT_EQ(list.GetPeakAdjustedSample(u"mixed"), 0.0);
}

TEST(CWaveList, IndicesOutsideTheListOrVectorChangeNothing)
{
    CWaveList list = MakeListWithDuplicates();
    list.SetSamples(u"A", {1.0, 2.0});
    // Shortens the duplicate, so index 1 exists in the first "A" but not in the last.
    list.GetRecordAt(2)->m_vecSamples = {1.0};
    list.SetSpectrumPeriods(u"B", {5.0});
    list.SetSpectrumValues(u"B", {50.0});

    // The range is checked for each record on its own: the call succeeds although the last "A" is
    // too short and stays as it was.
    EXPECT_TRUE(list.SetSample(u"A", 1, 7.0));  // inside the first record's samples only
    EXPECT_EQ(list.GetRecordAt(0)->m_vecSamples, (std::vector<double>{1.0, 7.0}));
    EXPECT_EQ(list.GetRecordAt(2)->m_vecSamples, (std::vector<double>{1.0}));
    EXPECT_TRUE(list.SetSample(u"A", 0, 4.0));
    EXPECT_EQ(list.GetRecordAt(2)->m_vecSamples, (std::vector<double>{4.0}));

    // A full copy lets one comparison show that the refused writes below left no trace in any
    // record.
    const CWaveList before = list;
    // Index 2 is one past the two samples of the first "A", so neither "A" can take it; -1 tests
    // the lower end.
    for (int index : {-1, 2, 1000}) {
        EXPECT_FALSE(list.SetSample(u"A", index, 9.0));
        EXPECT_FALSE(list.SetSpectrumPeriod(u"B", index, 9.0));
        EXPECT_FALSE(list.SetSpectrumValue(u"B", index, 9.0));
    }
    EXPECT_FALSE(list.SetSample(u"missing", 0, 9.0));
    EXPECT_TRUE(list == before);
    EXPECT_TRUE(list.SetSpectrumPeriod(u"B", 0, 6.0));
    EXPECT_TRUE(list.SetSpectrumValue(u"B", 0, 60.0));
    EXPECT_EQ(list.GetSpectrumPeriods(u"B"), (std::vector<double>{6.0}));
    EXPECT_EQ(list.GetSpectrumValues(u"B"), (std::vector<double>{60.0}));

    // The list holds three records, so 3 is the first position past its end.
    for (int index : {-1, 3}) {
        EXPECT_EQ(list.GetNameAt(index), u"");
        EXPECT_TRUE(list.GetSpectrumPeriodsAt(index).empty());
        EXPECT_TRUE(list.GetSpectrumValuesAt(index).empty());
        EXPECT_EQ(list.GetRecordAt(index), nullptr);
        EXPECT_FALSE(list.SetNameAt(index, u"X"));
    }
    EXPECT_EQ(list.GetNameAt(1), u"B");
    EXPECT_EQ(list.GetSpectrumPeriodsAt(1), (std::vector<double>{6.0}));
    // Renaming by position touches that one record and keeps its place, whereas by-name writes
    // follow the name.
    EXPECT_TRUE(list.SetNameAt(1, u"C"));
    EXPECT_EQ(list.GetNames(), (std::vector<std::u16string>{u"A", u"C", u"A"}));
}

TEST(CWaveList, ReadsOfAMissingNameGiveNeutralValues)
{
    CWaveList list;
    list.Add(u"A");
    const std::u16string missing = u"B";
    EXPECT_EQ(list.GetTimeStep(missing), 0.0);
    EXPECT_TRUE(list.GetSamples(missing).empty());
    EXPECT_TRUE(list.GetSpectrumPeriods(missing).empty());
    EXPECT_TRUE(list.GetAdjustedValues(missing).empty());
    EXPECT_EQ(list.GetDamsiteColor(missing), 0u);
    EXPECT_EQ(list.GetAdjustColor(missing), 0u);
    EXPECT_EQ(list.GetSpectrumArea(missing), 0.0);
    EXPECT_EQ(list.GetGraphSettings(missing), GraphSettings());
    // Each getter falls back to the default of its own block, and the two defaults differ in the
    // spectrum period axis.
    EXPECT_EQ(list.GetGraphSettings2(missing), MakeDefaultGraphSettings2());
    // Both start at 1.0, so the checks below prove that a miss still writes the outputs: NaN for
    // the value and 0.0 for the time.
    double value = 1.0, time = 1.0;
    list.GetMaxSample(missing, value, time);
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(time, 0.0);
}

TEST(CWaveList, NewRecordsTakeTheRecordDefaults)
{
    CWaveList list;
    list.Add(u"地震波形1");
    list.AddSpectrum(u"基準スペクトル", {1.0, 0.5}, {300.0, 200.0});
    // Whole records are compared, so a field that Add or AddSpectrum set beyond the name and the
    // two vectors would fail the test.
    CWaveRecord expected;
    expected.m_strName = u"地震波形1";
    EXPECT_EQ(*list.GetRecordAt(0), expected);
    expected.m_strName = u"基準スペクトル";
    expected.m_vecSpectrumPeriods = {1.0, 0.5};
    expected.m_vecSpectrumValues = {300.0, 200.0};
    EXPECT_EQ(*list.GetRecordAt(1), expected);

    list.SetSamples(u"地震波形1", {0.0, 3.0, -2.0});
    list.SetTimeStep(u"地震波形1", 0.01);
    double value = 0.0, time = 0.0;
    // The time is the sample's index times the step: -2.0 sits at index 2, so 2 * 0.01 gives 0.02.
    list.GetMinSample(u"地震波形1", value, time);
    EXPECT_EQ(value, -2.0);
    EXPECT_DOUBLE_EQ(time, 0.02);
}

}  // namespace

TEST(CWaveList, AdoptedIsTheFirstAdoptedRecord)
{
    const struct {
        std::vector<bool> adopted;
        int expected;  // index of the record found; -1 none
    } cases[] = {{{false, false, false}, -1}, {{false, true, false}, 1}, {{false, true, true}, 1}, {{true, false, true}, 0}};
    for (const auto& c : cases) {
        CWaveList list;
        for (int i = 0; i < 3; ++i) {
            list.Add(i == 0 ? u"A" : i == 1 ? u"B" : u"C");
            list.GetRecordAt(i)->m_bAdopted = c.adopted[static_cast<std::size_t>(i)];
        }
        const CWaveRecord* found = list.GetAdopted();
        // Addresses are compared, not contents, so the result must be the record inside the list
        // and not an equal copy. For false, true, true that is the record at index 1.
        EXPECT_EQ(found, c.expected < 0 ? nullptr : list.GetRecordAt(c.expected)) << c.expected;
    }
    EXPECT_EQ(CWaveList().GetAdopted(), nullptr);
}
