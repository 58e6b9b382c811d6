// A target typed into the target grid with its periods out of order: the result page names the row
// and fits nothing; back in order, the fit runs.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WavePageTestSupport.h"
#include "document/KestruneDoc.h"
#include "document/ProjectState.h"
#include "pages/PageTable.h"
#include "pages/waves_spectra/FrmRespAdjustSpectrum.h"
#include "pages/waves_spectra/FrmRespVisualization.h"
#include "shell/PageIds.h"
#include "shell/ScriptedUiServices.h"
#include "shell/ShellDialogsTestSupport.h"
#include "shell/Spread7.h"

using torva::MessageAnswer;
using torva::MessageIcon;
namespace PageId = torva::PageId;

namespace {

// Puts a target page and a result page on one document, so that an edit typed into the first is
// judged by the second. Spectrum T starts with periods 0.1, 0.5 and 1.0.
class TargetOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wavepage_test::AddElCentro(doc, u"seed"));
        // The static_cast is unchecked, so the page id and the class must stay a matching pair.
        target.reset(static_cast<CFrmRespAdjustSpectrum*>(torva::CreatePage(PageId::RespAdjustSpectrum, doc, nullptr)));
        result.reset(static_cast<CFrmRespVisualization*>(torva::CreatePage(PageId::RespVisualization, doc, nullptr)));
        target->InitForm();
        result->InitForm();
        doc.m_listRespSpectrum.AddSpectrum(u"T", {0.1, 0.5, 1.0}, {500.0, 800.0, 300.0});
        ASSERT_TRUE(target->PrepareForSwitch());
        target->resize(1100, 800);
        target->show();
        // Keyboard focus needs an active window; without this, TypePeriod would find no editor
        // through focusWidget().
        QApplication::setActiveWindow(target.get());
    }
    void TearDown() override { EXPECT_TRUE(ui.AllConsumed()); }
    // Types the period of the row into its cell as the engineer does: F2, the text, Enter.
    void TypePeriod(int row, const QString& text)
    {
        CSpread7& grid = *target->m_grid;
        grid.setFocus();
        // Rows count from 1: typing 0.3 into row 3 turns 0.1, 0.5, 1.0 into 0.1, 0.5, 0.3.
        grid.SetActiveCell(1, row);
        QTest::keyClick(&grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // A failed ASSERT leaves this helper alone, not the test that called it; the check of the
        // stored periods after each call then catches the missing edit.
        ASSERT_NE(editor, nullptr);
        // Clears the old text first, so that the typed digits replace it instead of joining it.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Reads the document, not the grid, to show that the typed value was really stored.
    std::vector<double> Periods() const { return doc.GetRespSpectrumPeriods(u"T"); }

    torva::test::TempSettings settings;  // the workers do not pause
    torva::ScriptedUiServices ui;
    CKestruneDoc doc;
    // The pages are declared after the document and the scripted services, so they are destroyed
    // first.
    std::unique_ptr<CFrmRespAdjustSpectrum> target;
    std::unique_ptr<CFrmRespVisualization> result;
};

}  // namespace

TEST_F(TargetOrder, ResultPageNamesTheRowOutOfOrderAndFitsNothing)
{
    // The row named is the one that breaks the direction set by the first step, not the row typed.
    // With 0.7 in row 1 the periods start downwards (0.7, 0.5), so 1.0 in row 3 is at fault. Equal
    // periods break the order at the second of them, here row 2.
    const struct {
        const char* what;
        int row;
        const char* period;
        std::vector<double> stored;
        int named;
    } cases[] = {
        {"ascending, then lower", 3, "0.3", {0.1, 0.5, 0.3}, 3},
        {"descending, then higher", 1, "0.7", {0.7, 0.5, 1.0}, 3},
        {"two equal periods", 2, "0.1", {0.1, 0.1, 1.0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TypePeriod(c.row, QString::fromLatin1(c.period));
        ASSERT_EQ(Periods(), c.stored);
        // A copy of the project state, compared after the refusal to show that the refused switch
        // changed nothing.
        const torva::ProjectState before = doc;
        ui.ExpectMessage(MessageAnswer::Ok,
                         QStringLiteral("調整用スペクトルの%1行目の周期が昇順・降順のどちらにも並んでいません。"
                                        "周期は昇順か降順に、同じ値を重ねずに並べて下さい。")
                             .arg(c.named),
                         MessageIcon::Warning);
        EXPECT_FALSE(result->PrepareForSwitch());
        EXPECT_TRUE(ui.AllConsumed());
        EXPECT_FALSE(doc.IsWaveAdjusted(u"seed"));
        EXPECT_TRUE(static_cast<const torva::ProjectState&>(doc) == before);
        // Back in order: the fit runs.
        doc.m_listRespSpectrum.SetSpectrumPeriods(u"T", {0.1, 0.5, 1.0});
        // Brings the target page back to the restored periods, so that each case starts from 0.1,
        // 0.5, 1.0.
        ASSERT_TRUE(target->PrepareForSwitch());
    }
    // The warnings of the cases are still counted, so success is judged by the count not growing.
    const std::size_t shown = ui.Messages().size();
    EXPECT_TRUE(result->PrepareForSwitch());
    EXPECT_EQ(ui.Messages().size(), shown);
    EXPECT_TRUE(doc.IsWaveAdjusted(u"seed"));
}
