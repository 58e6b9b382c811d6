// The guard of changes that touch the chosen reference spectrum: what it asks, what a Yes clears
// and when, what a No keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/KestruneDoc.h"
#include "document/ReferenceGuard.h"

namespace {

// A document whose reference is waveform A, with seed B adopted and adjusted.
struct ReferenceChosen {
    CKestruneDoc doc;
    ReferenceChosen()
    {
        for (const char16_t* n : {u"A", u"B"}) {
            doc.m_listWaves.Add(n);
            doc.m_listWaves.SetSamples(n, {1.0, 2.0});
        }
        doc.m_strBaseSpectrumName = u"A";
        doc.m_listWaves.SetBaseSelected(u"A", true);
        doc.m_listWaves.SetAdopted(u"B", true);
        doc.m_bSeedAdopted = true;
        doc.m_strAdoptionBaseSpectrum = u"A";
        doc.m_listWaves.SetAdjustedSamples(u"B", {3.0});
        doc.m_listWaves.SetAdjusted(u"B", true);
        doc.SetModifiedFlag(false);
    }
    bool ReferenceKept() const
    {
        return doc.GetBaseSpectrumName() == u"A" && doc.m_listWaves.IsBaseSelected(u"A") && doc.m_bSeedAdopted &&
               doc.m_listWaves.IsAdjusted(u"B") && !doc.IsModified();
    }
    bool ReferenceCleared() const
    {
        return doc.GetBaseSpectrumName().empty() && !doc.m_listWaves.IsBaseSelected(u"A") && !doc.m_bSeedAdopted &&
               !doc.m_listWaves.IsAdopted(u"B") && !doc.m_listWaves.IsAdjusted(u"B") && doc.IsModified();
    }
};

}  // namespace

TEST(ReferenceGuard, AsksOnlyWhatTouchesTheReferenceAndClearsOnYes)
{
    const struct {
        bool touches, yes;
        bool asked, allowed, cleared;
    } cases[] = {
        {true, true, true, true, true},
        {true, false, true, false, false},
        {false, true, false, true, false},
        {false, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "touches " << c.touches << " yes " << c.yes);
        ReferenceChosen f;
        std::vector<std::u16string> asked;
        const auto ask = [&](const std::u16string& text) {
            asked.push_back(text);
            return c.yes;
        };
        EXPECT_EQ(torva::GuardReferenceChange(f.doc, c.touches, ask), c.allowed);
        ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(c.cleared ? f.ReferenceCleared() : f.ReferenceKept(), true);
    }
}

TEST(ReferenceGuard, TheQuestionNamesTheReference)
{
    ReferenceChosen f;
    std::u16string asked;
    torva::GuardReferenceChange(f.doc, true, [&](const std::u16string& text) {
        asked = text;
        return false;
    });
    EXPECT_EQ(asked, f.doc.GetBaseSpectrumWarning());
    EXPECT_NE(asked.find(u"「A」"), std::u16string::npos);
}

// Ask now, clear later: the answer alone changes nothing; the clearing follows only a change that
// succeeded, and only after a Yes.
TEST(ReferenceGuard, AskNowClearLater)
{
    const struct {
        bool touches, yes, changeSucceeds;
        torva::ReferenceConsent consent;
        bool cleared;
    } cases[] = {
        {true, true, true, torva::ReferenceConsent::ClearAfterChange, true},
        {true, true, false, torva::ReferenceConsent::ClearAfterChange, false},
        {true, false, true, torva::ReferenceConsent::Refused, false},
        {false, true, true, torva::ReferenceConsent::Untouched, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "touches " << c.touches << " yes " << c.yes << " succeeds "
                                        << c.changeSucceeds);
        ReferenceChosen f;
        const torva::ReferenceConsent consent =
            torva::AskReferenceChange(f.doc, c.touches, [&](const std::u16string&) { return c.yes; });
        EXPECT_EQ(consent, c.consent);
        EXPECT_TRUE(f.ReferenceKept());  // nothing is cleared while the change is under way
        if (c.changeSucceeds)
            torva::ApplyReferenceConsent(f.doc, consent);
        EXPECT_EQ(c.cleared ? f.ReferenceCleared() : f.ReferenceKept(), true);
    }
}

TEST(ReferenceGuard, ChoiceClickTable)
{
    using torva::ChoiceClick;
    const struct {
        bool hangs, clickedIsReferenced;
        ChoiceClick expected;
    } cases[] = {{false, false, ChoiceClick::Select},
                 {false, true, ChoiceClick::Select},
                 {true, true, ChoiceClick::KeepCurrent},
                 {true, false, ChoiceClick::AskFirst}};
    for (const auto& c : cases)
        EXPECT_EQ(torva::DecideChoiceClick(c.hangs, c.clickedIsReferenced), c.expected)
            << c.hangs << " " << c.clickedIsReferenced;
}

// The lower-limit list 甲, 乙: the reference hangs on the choice only when it is one of them.
TEST(ReferenceGuard, LowerSpectrumClickTable)
{
    using torva::ChoiceClick;
    const struct {
        const char16_t* reference;
        int index;
        ChoiceClick expected;
    } cases[] = {
        {u"", 0, ChoiceClick::Select},          // no reference
        {u"波1", 1, ChoiceClick::Select},       // the reference is a waveform
        {u"甲", 0, ChoiceClick::KeepCurrent},   // the reference's own row
        {u"甲", 1, ChoiceClick::AskFirst},
        {u"乙", 0, ChoiceClick::AskFirst},
        {u"乙", 5, ChoiceClick::AskFirst},      // a row beyond the list is never the reference's
    };
    for (const auto& c : cases) {
        CKestruneDoc doc;
        doc.m_listLowerSpectrum.Clear();
        doc.m_listLowerSpectrum.AddSpectrum(u"甲", {1.0}, {100.0});
        doc.m_listLowerSpectrum.AddSpectrum(u"乙", {1.0}, {90.0});
        doc.m_strBaseSpectrumName = c.reference;
        EXPECT_EQ(torva::DecideLowerSpectrumClick(doc, c.index), c.expected)
            << "row " << c.index;
    }
}
