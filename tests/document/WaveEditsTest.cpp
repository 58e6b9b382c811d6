// The decisions of the waveform pages: the questions before an edit and what a Yes clears,
// renaming, deleting, naming imported waveforms, the response path's seed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "document/KestruneDoc.h"
#include "document/MessageHooks.h"
#include "document/WaveEdits.h"
#include "support/FaultBuilder.h"

namespace {

// A document with waveforms A and B; B is adjusted when asked, A the reference when asked.
struct Fixture {
    CKestruneDoc doc;
    Fixture(bool reference, bool adjusted)
    {
        // Both waveforms get the same step and samples, so a difference seen later comes from the
        // operation under test.
        for (const char16_t* n : {u"A", u"B"}) {
            doc.m_listWaves.Add(n);
            doc.m_listWaves.SetTimeStep(n, 0.01);
            doc.m_listWaves.SetSamples(n, {1.0, 2.0});
        }
        // The reference is A, or a spectrum of another list.
        doc.m_strBaseSpectrumName = reference ? u"A" : u"X";
        // A waveform is the reference through two things kept in step: the name in the document
        // and the mark on its record. With X the name is set but no waveform is marked.
        if (reference) doc.m_listWaves.SetBaseSelected(u"A", true);
        // The adopted, adjusted seed.
        doc.m_listWaves.SetAdopted(u"B", true);
        doc.m_bSeedAdopted = true;
        doc.m_strAdoptionBaseSpectrum = reference ? u"A" : u"X";
        if (adjusted) {
            // A is the waveform edited, but B is adjusted as well, so the tests can see that
            // clearing reaches the other waveforms.
            for (const char16_t* n : {u"A", u"B"}) {
                doc.m_listWaves.SetAdjustedSamples(n, {3.0});
                doc.m_listWaves.SetAdjusted(n, true);
            }
        }
        // Cleared last, after all the set-up, so that IsModified tells only what the tested call
        // did.
        doc.SetModifiedFlag(false);
    }
};

// Answers the questions from a script and records them.
struct Asker {
    explicit Asker(std::vector<bool> script) : answers(std::move(script)) {}
    std::vector<bool> answers;
    std::vector<std::u16string> asked;
    // The returned function holds this, so the Asker has to outlive it, and it must not be copied
    // or moved in between.
    torva::YesNoQuestion Fn()
    {
        return [this](const std::u16string& text) {
            asked.push_back(text);
            // The text is recorded first, so the current question is number size() and its answer
            // sits at size() - 1. Questions beyond the script are answered No, so an unexpected
            // one shows both in asked and as a refusal.
            const bool a = asked.size() <= answers.size() ? answers[asked.size() - 1] : false;
            return a;
        };
    }
};

}  // namespace

// {reference, adjusted, both, neither} x Yes/No on the edited waveform A.
TEST(WaveEdits, ConfirmationRuleTable)
{
    struct Case {
        bool reference, adjusted, yes;
        int questions;
        bool allowed, referenceCleared, adjustmentsCleared;
    };
    // With reference and adjustment both present, a Yes leads on to the second question, while a
    // No ends it after the first. With neither, the edit is allowed without a question, whatever
    // the script holds.
    const Case cases[] = {
        {true, false, true, 1, true, true, false},  {true, false, false, 1, false, false, false},
        {false, true, true, 1, true, false, true},  {false, true, false, 1, false, false, false},
        {true, true, true, 2, true, true, true},    {true, true, false, 1, false, false, false},
        {false, false, true, 0, true, false, false}, {false, false, false, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reference " << c.reference << " adjusted " << c.adjusted << " yes "
                                        << c.yes);
        Fixture f(c.reference, c.adjusted);
        // The same answer serves both questions; a row with No never gets as far as the second.
        Asker ask{{c.yes, c.yes}};
        EXPECT_EQ(torva::ConfirmWaveEdit(f.doc, u"A", ask.Fn()), c.allowed);
        ASSERT_EQ(static_cast<int>(ask.asked.size()), c.questions);
        if (c.reference) {
            EXPECT_NE(ask.asked[0].find(u"基準スペクトル"), std::u16string::npos);
        }
        if (c.questions == 2) {
            EXPECT_EQ(ask.asked[1], torva::kAdjustedReferenceWarning);
        }
        if (!c.reference && c.adjusted) {
            EXPECT_EQ(ask.asked[0], torva::kAdjustedWaveWarning);
        }
        // Without a waveform as reference the name is X, not empty, so this also checks that a
        // foreign reference is left alone.
        EXPECT_EQ(f.doc.GetBaseSpectrumName().empty(), c.referenceCleared);
        if (c.referenceCleared) {
            // The adopted seed is B, not the edited A, yet the adoption goes too, because it was
            // made against the reference being cleared.
            EXPECT_FALSE(f.doc.m_bSeedAdopted);
            EXPECT_FALSE(f.doc.m_listWaves.IsBaseSelected(u"A"));
        }
        const bool adjustmentGone = c.adjusted && !f.doc.m_listWaves.IsAdjusted(u"B");
        // Clearing the reference or confirming the adjustment warning is enough to drop the
        // adjustments, here observed on B. The leading c.adjusted keeps rows that had none from
        // expecting a change.
        EXPECT_EQ(adjustmentGone, c.adjusted && (c.referenceCleared || c.adjustmentsCleared));
        if (!c.allowed) {
            // A refused edit must not make the document ask to be saved.
            EXPECT_FALSE(f.doc.IsModified());
        }
    }
}

TEST(WaveEdits, ReferenceQuestionNamesTheReference)
{
    Fixture f(true, false);
    Asker ask{{false}};
    torva::ConfirmWaveEdit(f.doc, u"A", ask.Fn());
    ASSERT_EQ(ask.asked.size(), 1u);
    EXPECT_NE(ask.asked[0].find(u"「A」"), std::u16string::npos);
}

// The suffix is the lowest free one, not one above the highest: with A and A_2 taken the result is
// A_1. A name not in use is returned without a suffix.
TEST(WaveEdits, ImportedNameTakesTheFirstFreeSuffix)
{
    EXPECT_EQ(torva::FreeWaveName({u"A", u"A_1"}, u"A"), u"A_2");
    EXPECT_EQ(torva::FreeWaveName({u"A", u"A_2"}, u"A"), u"A_1");
    EXPECT_EQ(torva::FreeWaveName({u"B"}, u"A"), u"A");
    EXPECT_EQ(torva::FreeWaveName({}, u"A"), u"A");
}

TEST(WaveEdits, RenameRefusesEmptyAndTakenNames)
{
    Fixture f(false, false);
    // Its own name has to be recognised before the search for duplicates, otherwise A would be
    // reported as taken by itself.
    EXPECT_EQ(torva::RenameRegisteredWave(f.doc, 0, u"A"), torva::RenameResult::Unchanged);
    EXPECT_EQ(torva::RenameRegisteredWave(f.doc, 0, u""), torva::RenameResult::Empty);
    EXPECT_EQ(torva::RenameRegisteredWave(f.doc, 0, u"B"), torva::RenameResult::Taken);
    EXPECT_EQ(f.doc.GetSeedWaveNames(), (std::vector<std::u16string>{u"A", u"B"}));
    // None of the three outcomes above changes anything, so the flag is still clear; only a real
    // rename sets it.
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(torva::RenameRegisteredWave(f.doc, 0, u"C"), torva::RenameResult::Renamed);
    EXPECT_EQ(f.doc.GetSeedWaveNames(), (std::vector<std::u16string>{u"C", u"B"}));
    EXPECT_TRUE(f.doc.IsModified());
}

// The reference name and the adoption's reference name both follow the rename. If one stayed at A,
// the edit below would pass without its question and the reference would go stale unnoticed.
TEST(WaveEdits, RenamingTheReferenceKeepsItGuarded)
{
    Fixture f(true, false);
    ASSERT_EQ(torva::RenameRegisteredWave(f.doc, 0, u"A2"), torva::RenameResult::Renamed);
    EXPECT_EQ(f.doc.GetBaseSpectrumName(), u"A2");
    EXPECT_EQ(f.doc.GetAdoptionBaseSpectrumName(), u"A2");
    Asker ask{{false}};
    EXPECT_FALSE(torva::ConfirmWaveEdit(f.doc, u"A2", ask.Fn()));
    EXPECT_EQ(ask.asked.size(), 1u);
    // Another waveform's rename leaves the names alone.
    ASSERT_EQ(torva::RenameRegisteredWave(f.doc, 1, u"B2"), torva::RenameResult::Renamed);
    EXPECT_EQ(f.doc.GetBaseSpectrumName(), u"A2");
}

// A lower-limit spectrum or a fault segment chosen as the reference may bear the text of a
// waveform's name; renaming the waveform leaves that reference and the adoption made on it alone.
TEST(WaveEdits, RenameCarriesOnlyTheWaveformsOwnReference)
{
    // The reference is stored as text, so equal text alone does not say what it refers to. The
    // marks decide: only in the first row does the waveform's own record bear one, and only there
    // do the names follow. With no mark anywhere they stay as well.
    const struct {
        const char* what;
        bool markedWaveform;  // the waveform's record bears the reference mark
        bool lowerLimitMarked;
        bool faultMarked;
        const char16_t* reference;  // names afterwards
        const char16_t* adoption;
    } cases[] = {
        {"waveform", true, false, false, u"A2", u"A2"},
        {"lowerLimit", false, true, false, u"(最短距離)F", u"(最短距離)F"},
        {"faultSegment", false, false, true, u"(最短距離)F", u"(最短距離)F"},
        {"noMarkAtAll", false, false, false, u"(最短距離)F", u"(最短距離)F"},
    };
    for (const auto& c : cases) {
        Fixture f(false, false);
        // The waveform bears the text of the reference's name: "(最短距離)F" names segment 1 of
        // fault F as well.
        const std::u16string name = u"(最短距離)F";
        // The waveform takes the ambiguous name before the reference texts are set, so this
        // preparatory rename cannot affect them.
        f.doc.RenameWave(name, 0);
        f.doc.m_strBaseSpectrumName = name;
        f.doc.m_strAdoptionBaseSpectrum = name;
        if (c.markedWaveform) f.doc.m_listWaves.SetBaseSelected(name, true);
        if (c.lowerLimitMarked) {
            f.doc.m_listLowerSpectrum.Add(name);
            f.doc.m_listLowerSpectrum.SetActive(name, true);
            f.doc.m_listLowerSpectrum.SetActiveBaseSelected();
        }
        if (c.faultMarked) {
            // Marks the shortest-distance selection of fault F, the other thing that the shared
            // text can name.
            f.doc.m_vecFaults.push_back(
                testsupport::FaultBuilder(u"F", 1).Same(&CFaultRecord::m_vecShortestSelected, true).Build());
        }
        ASSERT_EQ(torva::RenameRegisteredWave(f.doc, 0, u"A2"), torva::RenameResult::Renamed) << c.what;
        EXPECT_EQ(f.doc.GetSeedWaveNames(), (std::vector<std::u16string>{u"A2", u"B"})) << c.what;
        EXPECT_EQ(f.doc.GetBaseSpectrumName(), c.reference) << c.what;
        EXPECT_EQ(f.doc.GetAdoptionBaseSpectrumName(), c.adoption) << c.what;
        if (c.lowerLimitMarked) {
            // The lower-limit spectrum's own mark has to survive the waveform's rename.
            EXPECT_TRUE(f.doc.IsLowerSpectrumSelected()) << c.what;
        }
    }
}

TEST(WaveEdits, DeletingTheReferenceAsksFirstAndClearsOnlyWhenDeleted)
{
    {
        // The warning is accepted but the deletion is not. Clearing therefore has to wait for the
        // second answer: reference, adjustments and both waveforms are still there.
        Fixture f(true, true);
        Asker warn{{true}}, del{{false}};
        EXPECT_FALSE(torva::DeleteRegisteredWave(f.doc, u"A", warn.Fn(), del.Fn()));
        // The deletion question is handed the waveform's name, not a finished sentence.
        EXPECT_EQ(del.asked, (std::vector<std::u16string>{u"A"}));
        EXPECT_EQ(f.doc.GetBaseSpectrumName(), u"A");
        EXPECT_TRUE(f.doc.m_listWaves.IsAdjusted(u"B"));
        EXPECT_EQ(f.doc.m_listWaves.GetCount(), 2);
    }
    {
        Fixture f(true, true);
        // A No to the warning ends it: the deletion question is never put, although its script
        // would say Yes.
        Asker warn{{false}}, del{{true}};
        EXPECT_FALSE(torva::DeleteRegisteredWave(f.doc, u"A", warn.Fn(), del.Fn()));
        EXPECT_TRUE(del.asked.empty());
        EXPECT_EQ(f.doc.GetBaseSpectrumName(), u"A");
    }
    {
        Fixture f(true, true);
        // One Yes is scripted for the warning although A is the reference and adjustments exist. A
        // second warning would be answered No and the deletion would fail, so this also holds the
        // warnings to one.
        Asker warn{{true}}, del{{true}};
        EXPECT_TRUE(torva::DeleteRegisteredWave(f.doc, u"A", warn.Fn(), del.Fn()));
        EXPECT_TRUE(f.doc.GetBaseSpectrumName().empty());
        EXPECT_FALSE(f.doc.m_listWaves.IsAdjusted(u"B"));
        EXPECT_EQ(f.doc.GetSeedWaveNames(), (std::vector<std::u16string>{u"B"}));
    }
}

TEST(WaveEdits, DeletingTheAdoptedWaveClearsTheAdoption)
{
    Fixture f(false, false);
    // No warning is due, as neither waveform is the reference or adjusted. The two answers in del
    // serve the two deletions in turn, since the Asker goes on counting.
    Asker warn{{}}, del{{true, true}};
    ASSERT_TRUE(torva::DeleteRegisteredWave(f.doc, u"A", warn.Fn(), del.Fn()));
    EXPECT_TRUE(warn.asked.empty());
    EXPECT_TRUE(f.doc.m_bSeedAdopted);  // B stays adopted
    // B is the adopted waveform; once it is gone, the flag and the name of the reference used for
    // the adoption must both go.
    ASSERT_TRUE(torva::DeleteRegisteredWave(f.doc, u"B", warn.Fn(), del.Fn()));
    EXPECT_FALSE(f.doc.m_bSeedAdopted);
    EXPECT_TRUE(f.doc.GetAdoptionBaseSpectrumName().empty());
}

TEST(WaveEdits, TimeStepMustBeFiniteAndPositive)
{
    EXPECT_TRUE(torva::IsUsableTimeStep(0.005));
    // NaN fails every ordered comparison, so a check that only rejects steps of 0 or less would
    // let it through.
    for (double bad : {0.0, -0.01, kNoValue, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(torva::IsUsableTimeStep(bad)) << bad;
}

// The seed record appended for a new response-path project marks the document modified, as every
// append does; a list that holds the seed already is left as it is.
TEST(WaveEdits, ResponseSeedOfANewProjectMarksItModified)
{
    CKestruneDoc doc;
    doc.SetModifiedFlag(false);
    // The result tells whether a record was added: true here, false on the second call below.
    ASSERT_TRUE(torva::EnsureResponseSeed(doc));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetWaveName(0), u"地震波形");
    EXPECT_DOUBLE_EQ(doc.GetWaveTimeStep(u"地震波形"), 0.01);
    EXPECT_EQ(doc.GetWaveSamples(u"地震波形"), (std::vector<double>{0.0}));
    // The seed does not become the current waveform, unlike one added through AddRegisteredWave.
    EXPECT_FALSE(doc.m_listWaves.IsCurrent(u"地震波形"));
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(torva::EnsureResponseSeed(doc));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_listWaves.GetCount(), 1);
}

// A registered waveform comes in with its time step and samples and becomes the current one.
TEST(WaveEdits, AddedWaveIsCompleteAndCurrent)
{
    const struct {
        const char16_t* name;
        double timeStep;
        std::vector<double> samples;
    } cases[] = {{u"C", 0.01, {0.0}}, {u"地震波形3", 0.005, {1.0, -2.5, 3.0}}};
    for (const auto& c : cases) {
        Fixture f(false, false);
        // Another waveform is current beforehand, so the test sees the selection move and not just
        // being set for the first time.
        f.doc.m_listWaves.SetCurrent(u"A");
        f.doc.SetModifiedFlag(false);
        torva::AddRegisteredWave(f.doc, c.name, c.timeStep, c.samples);
        EXPECT_TRUE(f.doc.IsModified());
        ASSERT_EQ(f.doc.m_listWaves.GetCount(), 3);
        // The new record goes to the end, at index 2 behind A and B, so existing indices stay
        // valid.
        EXPECT_EQ(f.doc.m_listWaves.GetNameAt(2), c.name);
        EXPECT_EQ(f.doc.m_listWaves.GetTimeStep(c.name), c.timeStep);
        EXPECT_EQ(f.doc.m_listWaves.GetSamples(c.name), c.samples);
        EXPECT_EQ(f.doc.m_listWaves.GetCurrentName(), c.name);
        EXPECT_FALSE(f.doc.m_listWaves.IsCurrent(u"A"));
    }
}

// A value that will be refused is told and goes no further: no question, nothing cleared. A value
// that will be taken reaches the questions.
TEST(WaveEdits, CheckThenConfirmRefusesBeforeItAsks)
{
    std::vector<std::u16string> told;
    // The sink refers to the local told, so it is removed at the end of the test before told goes
    // out of scope.
    torva::SetMessageSink([&](const torva::MessageRequest& r) {
        told.push_back(r.text);
        EXPECT_EQ(r.icon, torva::MessageIcon::Warning);
        return torva::MessageAnswer::Ok;
    });
    struct Case {
        double timeStep;
        bool refused;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // There is no lower bound other than zero: 0.00001 is accepted.
    const Case cases[] = {{0.0, true},   {-0.01, true}, {kNoValue, true}, {inf, true},
                          {std::nan(""), true}, {0.00001, false}, {0.02, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeStep);
        told.clear();
        Fixture f(true, true);
        // Copies only the ProjectState part of the document, to compare the whole state
        // afterwards; the modified flag gets its own check.
        const torva::ProjectState before = f.doc;
        Asker ask{{true, true}};
        const torva::YesNoQuestion question = ask.Fn();
        // The refusal is worked out first, and the confirmation is passed as a function so that it
        // runs only when there is none. Confirming first could clear the reference for a value
        // that is then rejected.
        const bool go = torva::CheckThenConfirm(torva::TimeStepRefusal(c.timeStep),
                                                [&] { return torva::ConfirmWaveEdit(f.doc, u"A", question); });
        EXPECT_EQ(go, !c.refused);
        if (c.refused) {
            EXPECT_EQ(told, std::vector<std::u16string>{torva::kTimeStepError});
            EXPECT_TRUE(ask.asked.empty());
            EXPECT_TRUE(static_cast<const torva::ProjectState&>(f.doc) == before);
            EXPECT_FALSE(f.doc.IsModified());
        } else {
            EXPECT_TRUE(told.empty());
            // Reference and adjustments are both present, so an accepted value brings both
            // questions.
            EXPECT_EQ(ask.asked.size(), 2u);
            EXPECT_FALSE(f.doc.m_listWaves.IsAdjusted(u"B"));
        }
    }
    torva::SetMessageSink({});
}
