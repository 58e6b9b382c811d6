/*
 * Drives the fault parameter dialog through its own controls and compares what it shows, what it
 * holds and what reaches the document. The dialog holds its working values as members: they are
 * set directly or by SetValuesFrom, OnInitDialog then fills the controls from them, and clicks and
 * edits change them. OnOK checks them before it accepts, and StoreValuesTo is the separate step
 * that writes them to the document. Tests therefore set values before OnInitDialog, and queue an
 * expected message box on ScriptedUiServices before the action that raises it.
 */
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "document/KestruneDoc.h"
#include "document/Types.h"
#include "pages/geodata/DlgFaultExploration.h"
#include "shell/ExpEdit.h"
#include "shell/ScriptedUiServices.h"
#include "support/WidgetPicture.h"

namespace {

QStringList Entries(const QComboBox* combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

// Picks an entry as a user would. Qt emits activated for user actions only, so setCurrentIndex
// alone would not reach a handler of that signal and it is emitted by hand. A missing text ends
// just this helper; the calling test runs on.
void Choose(QComboBox* combo, const QString& text)
{
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// What the controls show: the checked radio of each group (-1: none), the parameter's text and the
// two versions (nullptr: no entry shown).
struct Shown {
    // These are positions within the radio groups. The versions below are given as entry texts,
    // because the stored version numbers are not row numbers.
    int threshold, scenario, kase, period;
    const char16_t* param;
    const char16_t* damage;
    const char16_t* model;
};

// The group size is deduced from the array, so one helper serves groups of different sizes.
template <std::size_t N>
int CheckedRadio(const std::array<QRadioButton*, N>& group)
{
    int checked = -1;
    for (std::size_t i = 0; i < N; ++i)
        if (group[i]->isChecked())
            checked = checked < 0 ? static_cast<int>(i) : -2;  // -2: more than one
    return checked;
}

void ExpectComboShows(const QComboBox* combo, const char16_t* entry)
{
    // The index is checked besides the text, since a blank text alone could also come from an
    // entry without a name.
    if (!entry) {
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_EQ(combo->currentText(), QString());
        return;
    }
    EXPECT_EQ(combo->currentText(), QString::fromUtf16(entry));
}

// Reads the controls and not the working values, so a test that cares about both must check the
// members itself.
void ExpectShown(const CDlgFaultExploration& dlg, const Shown& shown)
{
    EXPECT_EQ(CheckedRadio(dlg.m_radioThreshold), shown.threshold);
    EXPECT_EQ(CheckedRadio(dlg.m_radioScenario), shown.scenario);
    EXPECT_EQ(CheckedRadio(dlg.m_radioCase), shown.kase);
    EXPECT_EQ(CheckedRadio(dlg.m_radioPeriod), shown.period);
    EXPECT_EQ(dlg.m_editParam->text(), QString::fromUtf16(shown.param));
    ExpectComboShows(dlg.m_comboDamage, shown.damage);
    ExpectComboShows(dlg.m_comboModel, shown.model);
}

// The same state seen from the controls: threshold 2, the other groups at 0, 0.6 written with
// seven decimals, damage version 13 and model version 15.
const Shown kDefaultsShown{2, 0, 0, 0, u"0.6000000", u"2019年版", u"2021年版"};

// Opening the dialog shows the working values it was given; values outside the lists show as
// nothing chosen, a parameter out of range as it is.
TEST(DlgFaultExploration, OpeningShowsTheWorkingValues)
{
    // The arguments come in another order than the fields of Shown, which has the four radio
    // groups first and then the parameter and the versions. Take care when adding a case.
    const auto values = [](int threshold, double param, int scenario, int damage, int model, int kase,
                           int period) {
        torva::JshisParameters p;
        p.m_nThreshold = threshold;
        p.m_dParam = param;
        p.m_nScenario = scenario;
        p.m_nDamageVersion = damage;
        p.m_nModelVersion = model;
        p.m_nCase = kase;
        p.m_nPeriod = period;
        return p;
    };
    const torva::JshisParameters defaults;
    const struct {
        const char* what;
        // The text is looked up by version number: a stored damage version of 2 shows
        // 2013年版(モデル2), which stands in row 6 of that list, and a model version of 14 shows
        // 2020年版, in row 1 of the other.
        torva::JshisParameters stored;
        Shown shown;
    } cases[] = {
        {"the defaults", defaults, kDefaultsShown},
        {"every other choice", values(0, -0.125, 1, 2, 14, 1, 1),
         {0, 1, 1, 1, u"-0.1250000", u"2013年版(モデル2)", u"2020年版"}},
        {"lowest threshold, highest parameter", values(0, 1.0, 0, 0, 0, 0, 0),
         {0, 0, 0, 0, u"1.0000000", u"2014年版", u"2014年版"}},
        {"highest threshold, lowest parameter", values(3, -1.0, 0, 9, 3, 0, 0),
         {3, 0, 0, 0, u"-1.0000000", u"2008年版", u"2013年版(モデル3)"}},
        // "2020年版" is no damage-search entry: the damage combo shows no entry rather than one that
        // is not the working value; a model version outside the table likewise.
        {"versions outside the tables", values(2, 0.6, 0, 14, 40, 0, 0), {2, 0, 0, 0, u"0.6000000", nullptr, nullptr}},
        {"threshold and model outside their lists", values(7, 0.6, 0, 13, -2, 0, 0),
         {-1, 0, 0, 0, u"0.6000000", u"2019年版", nullptr}},
        {"parameter above the range", values(2, 1.5, 0, 13, 15, 0, 0), {2, 0, 0, 0, u"1.5000000", u"2019年版", u"2021年版"}},
        {"parameter below the range", values(2, -3.0, 0, 13, 15, 0, 0),
         {2, 0, 0, 0, u"-3.0000000", u"2019年版", u"2021年版"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDlgFaultExploration dlg;
        // The cast assigns the parameter part of the dialog and leaves its widgets alone. It has
        // to come before OnInitDialog, which reads these values into the controls.
        static_cast<torva::JshisParameters&>(dlg) = c.stored;
        dlg.OnInitDialog();
        ExpectShown(dlg, c.shown);
        // Opening changes no working value.
        EXPECT_EQ(dlg.m_nThreshold, c.stored.m_nThreshold);
        // A number without an entry, such as 14 here or 40 for the model, must survive the opening
        // instead of being replaced by a listed one.
        EXPECT_EQ(dlg.m_nDamageVersion, c.stored.m_nDamageVersion);
        EXPECT_EQ(dlg.m_nModelVersion, c.stored.m_nModelVersion);
    }
}

TEST(DlgFaultExploration, SetUpShowsTheWorkingValues)
{
    CKestruneDoc doc;
    CDlgFaultExploration dlg;
    // A new document supplies the defaults, so this also checks that its values agree with
    // kDefaultsShown.
    dlg.SetValuesFrom(doc);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral(u"断層APIパラメータ設定"));
    // The order matters: newest first, which is not the order of the stored numbers.
    const QStringList damage = {QString::fromUtf16(u"2019年版"), QString::fromUtf16(u"2018年版"), QString::fromUtf16(u"2017年版"), QString::fromUtf16(u"2016年版"), QString::fromUtf16(u"2014年版"), QString::fromUtf16(u"2013年版(モデル1)"), QString::fromUtf16(u"2013年版(モデル2)"), QString::fromUtf16(u"2013年版(モデル3)"), QString::fromUtf16(u"2012年版(モデル1)"), QString::fromUtf16(u"2012年版(モデル2)"), QString::fromUtf16(u"2011年版"), QString::fromUtf16(u"2010年版"), QString::fromUtf16(u"2009年版"), QString::fromUtf16(u"2008年版")};
    EXPECT_EQ(Entries(dlg.m_comboDamage), damage);
    // The model list is the damage list with two newer entries in front, so the same version
    // stands two rows lower there.
    EXPECT_EQ(Entries(dlg.m_comboModel), QStringList({QString::fromUtf16(u"2021年版"), QString::fromUtf16(u"2020年版")}) + damage);
    ExpectShown(dlg, kDefaultsShown);
    EXPECT_EQ(dlg.m_editParam->m_nMode, CExpEdit::ModeDecimal);
    EXPECT_EQ(dlg.m_editParam->m_dMin, -1.0);
    EXPECT_EQ(dlg.m_editParam->m_dMax, 1.0);
    EXPECT_EQ(dlg.m_editParam->m_nDecimals, 7);
    // Ten bytes are just enough for the longest value in range, such as -1.0000000 with its sign,
    // point and seven decimals.
    EXPECT_EQ(dlg.m_editParam->m_nMaxBytes, 10);
    EXPECT_EQ(dlg.m_editParam->m_dNoValue, kNoValue);
    EXPECT_EQ(dlg.m_radioScenario[1]->text(), QStringLiteral(u"震源断層を特定した地震動予測地図"));
    testsupport::SaveWidgetPicture(dlg, QStringLiteral("dlg_fault_exploration.png"));
}

// Starts from two numbers that have no entry in their combos and checks that a pick still stores
// the right one. The picked texts stand in rows 13 and 9 but must give 9 and 3, so a handler that
// stored the row would fail.
TEST(DlgFaultExploration, VersionOutsideTheTableSelectsTheFirstEntryUntilOneIsPicked)
{
    CDlgFaultExploration dlg;
    dlg.m_nDamageVersion = 14;  // valid for the activity model only
    dlg.m_nModelVersion = 40;
    dlg.OnInitDialog();
    Choose(dlg.m_comboDamage, QStringLiteral(u"2008年版"));
    Choose(dlg.m_comboModel, QStringLiteral(u"2013年版(モデル3)"));
    EXPECT_EQ(dlg.m_nDamageVersion, 9);
    EXPECT_EQ(dlg.m_nModelVersion, 3);
}

TEST(DlgFaultExploration, ClicksChangeTheWorkingValuesOnly)
{
    CKestruneDoc doc;
    // Cleared first, so that a flag found set later must come from the dialog's work on the
    // document.
    doc.SetModifiedFlag(false);
    CDlgFaultExploration dlg;
    dlg.SetValuesFrom(doc);
    dlg.OnInitDialog();
    dlg.m_radioThreshold[3]->click();
    dlg.m_radioScenario[1]->click();
    dlg.m_radioCase[1]->click();
    dlg.m_radioPeriod[1]->click();
    Choose(dlg.m_comboDamage, QStringLiteral(u"2012年版(モデル1)"));
    Choose(dlg.m_comboModel, QStringLiteral(u"2021年版"));
    EXPECT_EQ(dlg.m_nThreshold, 3);
    EXPECT_EQ(dlg.m_nRadioThreshold, 3);
    EXPECT_EQ(dlg.m_nScenario, 1);
    EXPECT_EQ(dlg.m_nCase, 1);
    EXPECT_EQ(dlg.m_nPeriod, 1);
    EXPECT_EQ(dlg.m_nDamageVersion, 4);
    EXPECT_EQ(dlg.m_nModelVersion, 15);
    // The document still has its default threshold although the dialog already holds 3.
    EXPECT_EQ(doc.m_nJshisThreshold, 2);
    EXPECT_FALSE(doc.IsModified());

    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_nRadioScenario, 1);
    // Writing back is the caller's step after OK, and it is this call that must mark the document
    // as modified.
    dlg.StoreValuesTo(doc);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_nJshisThreshold, 3);
    EXPECT_EQ(doc.m_nJshisScenario, 1);
    EXPECT_EQ(doc.m_nJshisDamageVersion, 4);
    EXPECT_EQ(doc.m_nJshisModelVersion, 15);
    EXPECT_EQ(doc.m_nJshisCase, 1);
    EXPECT_EQ(doc.m_nJshisPeriod, 1);
    // The parameter was not edited, so it must come back exactly and not as a value read again
    // from rounded text.
    EXPECT_EQ(doc.m_dJshisParam, 0.6);
}

TEST(DlgFaultExploration, DefaultsButtonResetsTheWorkingValuesAndControls)
{
    CDlgFaultExploration dlg;
    // The seven starting values all differ from the defaults, so a value that the button forgot to
    // reset would show up below.
    dlg.m_nThreshold = 0;
    dlg.m_dParam = -1.0;
    dlg.m_nScenario = 1;
    dlg.m_nDamageVersion = 0;
    dlg.m_nModelVersion = 0;
    dlg.m_nCase = 1;
    dlg.m_nPeriod = 1;
    dlg.OnInitDialog();
    dlg.m_btnDefaults->click();
    EXPECT_EQ(dlg.m_nThreshold, 2);
    EXPECT_EQ(dlg.m_dParam, 0.6);
    EXPECT_EQ(dlg.m_nScenario, 0);
    EXPECT_EQ(dlg.m_nDamageVersion, 13);
    EXPECT_EQ(dlg.m_nModelVersion, 15);
    EXPECT_EQ(dlg.m_nCase, 0);
    EXPECT_EQ(dlg.m_nPeriod, 0);
    ExpectShown(dlg, kDefaultsShown);
}

TEST(DlgFaultExploration, DefaultsThenCancelLeavesTheDocument)
{
    CKestruneDoc doc;
    // Three values that differ from the defaults, so that defaults leaking into the document would
    // be noticed.
    doc.m_nJshisThreshold = 1;
    doc.m_dJshisParam = 0.25;
    doc.m_nJshisModelVersion = 3;
    doc.SetModifiedFlag(false);
    CDlgFaultExploration dlg;
    dlg.SetValuesFrom(doc);
    // exec blocks until the dialog closes, so the clicks are queued beforehand and run once its
    // event loop has started.
    QTimer::singleShot(0, &dlg, [&] {
        dlg.m_btnDefaults->click();
        dlg.m_btnCancel->click();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    // The caller writes back on OK only.
    EXPECT_EQ(doc.m_nJshisThreshold, 1);
    EXPECT_EQ(doc.m_dJshisParam, 0.25);
    EXPECT_EQ(doc.m_nJshisModelVersion, 3);
    EXPECT_FALSE(doc.IsModified());
}

TEST(DlgFaultExploration, EmptyParameterIsRefused)
{
    torva::ScriptedUiServices ui;
    CDlgFaultExploration dlg;
    dlg.m_dParam = 0.5;
    dlg.OnInitDialog();
    CExpEdit* edit = dlg.m_editParam;
    // Stands in for entering the field: m_strSaved holds the text to which a refused entry goes
    // back.
    edit->m_strSaved = edit->text();
    edit->setText(QString());
    ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"入力エラーです。"), torva::MessageIcon::Warning,
                     QStringLiteral("TORVA"));
    edit->OnEnKillfocus(nullptr);
    EXPECT_TRUE(ui.AllConsumed());
    // The refused field shows its earlier text again, and the working value follows it.
    EXPECT_EQ(edit->text(), QStringLiteral("0.5000000"));
    EXPECT_EQ(dlg.m_dParam, 0.5);

    // When the field was empty on entry too, the working value is the no-value mark.
    edit->m_strSaved.clear();
    edit->setText(QStringLiteral("0.1"));
    edit->setText(QString());
    ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"入力エラーです。"));
    edit->OnEnKillfocus(nullptr);
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(dlg.m_dParam, kNoValue);
}

TEST(DlgFaultExploration, TypedParameterIsTakenAndOutOfRangeRefusedByTheField)
{
    torva::ScriptedUiServices ui;
    CDlgFaultExploration dlg;
    dlg.OnInitDialog();
    CExpEdit* edit = dlg.m_editParam;
    edit->m_strSaved = edit->text();
    edit->setText(QStringLiteral("-0.25"));
    // The return value tells whether the entry was taken. A taken entry is also rewritten with
    // seven decimals.
    EXPECT_TRUE(edit->OnEnKillfocus(nullptr));
    EXPECT_EQ(dlg.m_dParam, -0.25);
    EXPECT_EQ(edit->text(), QStringLiteral("-0.2500000"));

    // Saved anew, because the refusal below has to go back to -0.25 and not to the 0.6 of the
    // opening.
    edit->m_strSaved = edit->text();
    edit->setText(QStringLiteral("1.5"));
    ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"数値が範囲外です。"));
    EXPECT_FALSE(edit->OnEnKillfocus(nullptr));
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(dlg.m_dParam, -0.25);
    EXPECT_EQ(edit->text(), QStringLiteral("-0.2500000"));
}

TEST(DlgFaultExploration, OkChecksAPendingParameterFirst)
{
    torva::ScriptedUiServices ui;
    {
        CDlgFaultExploration dlg;
        dlg.OnInitDialog();
        dlg.m_editParam->m_strSaved = dlg.m_editParam->text();
        dlg.m_editParam->setText(QStringLiteral("1"));
        // The field has not been left, so OnOK itself must take over the typed text. 1 is the
        // upper limit and still in range.
        dlg.OnOK();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.m_dParam, 1.0);
    }
    {
        CDlgFaultExploration dlg;
        dlg.OnInitDialog();
        dlg.m_editParam->m_strSaved = dlg.m_editParam->text();
        dlg.m_editParam->setText(QString());
        ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"入力エラーです。"));
        dlg.OnOK();
        EXPECT_TRUE(ui.AllConsumed());
        // The dialog is not run by exec here, so a refusal shows in the result not having become
        // Accepted.
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.m_dParam, 0.6);
    }
}

TEST(DlgFaultExploration, EscapeKeepsTheDialogAndEnterOnOkConfirms)
{
    CDlgFaultExploration dlg;
    // Starts as true, so the test fails if the queued steps do not run at all.
    bool escapeClosed = true;
    QTimer::singleShot(0, &dlg, [&] {
        // Without an active window the application has no focus widget, and the focus checks below
        // would have nothing to compare.
        QApplication::setActiveWindow(&dlg);
        QApplication::processEvents();
        QTest::keyClick(&dlg, Qt::Key_Escape);
        escapeClosed = !dlg.isVisible();
        // Enter elsewhere moves on to the next control.
        dlg.m_radioCase[0]->setFocus();
        // Lets the focus change take effect before it is read.
        QApplication::processEvents();
        QWidget* before = QApplication::focusWidget();
        EXPECT_EQ(before, dlg.m_radioCase[0]);
        QTest::keyClick(dlg.m_radioCase[0], Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_NE(QApplication::focusWidget(), before);
        dlg.m_btnOk->setFocus();
        QApplication::processEvents();
        QTest::keyClick(dlg.m_btnOk, Qt::Key_Return);
    });
    // Ends a dialog that is still open after five seconds as Rejected, which fails the check on
    // exec. With dlg as its context the timer does not fire once the dialog is gone.
    QTimer::singleShot(5000, &dlg, [&] { dlg.reject(); });  // never hang the run
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_FALSE(escapeClosed);
}

}  // namespace

// Values a project file brought in are checked when the dialog opens: one out of range is shown as
// it is, and OK refuses until it is corrected.
TEST(DlgFaultExploration, ValuesFromTheProjectAreCheckedBeforeOk)
{
    // NaN is neither below the minimum nor above the maximum, so comparing with the limits cannot
    // catch it; it is refused with a message of its own.
    const double nan = std::nan("");
    const struct {
        double param;
        const char16_t* shown;    // nullptr: not checked
        const char16_t* message;
    } cases[] = {
        {1.5, u"1.5000000", u"数値が範囲外です。"},
        {-3.0, u"-3.0000000", u"数値が範囲外です。"},
        {1e300, nullptr, u"数値が範囲外です。"},
        {nan, nullptr, u"値が正しくありません。"},
    };
    for (const auto& c : cases) {
        torva::ScriptedUiServices ui;
        CDlgFaultExploration dlg;
        // Set directly, as a loaded value would be, and nothing is typed. OK must therefore check
        // the value itself and not just a pending edit.
        dlg.m_dParam = c.param;
        dlg.OnInitDialog();
        if (c.shown) {
            EXPECT_EQ(dlg.m_editParam->text(), QString::fromUtf16(c.shown));
        }
        ui.ExpectMessage(torva::MessageAnswer::Ok, QString::fromUtf16(c.message));
        dlg.OnOK();
        EXPECT_TRUE(ui.AllConsumed()) << c.param;
        EXPECT_NE(dlg.result(), QDialog::Accepted) << c.param;
        // Corrected, the value is taken.
        dlg.m_editParam->setText(QStringLiteral("0.25"));
        // No message is queued this time: the corrected text is taken by OnOK itself, without
        // leaving the field first.
        dlg.OnOK();
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.param;
        EXPECT_DOUBLE_EQ(dlg.m_dParam, 0.25);
    }
}

TEST(DlgFaultExploration, ChoicesFromTheProjectOutsideTheirListsMustBePicked)
{
    torva::ScriptedUiServices ui;
    CDlgFaultExploration dlg;
    // Two choices are bad at once, and OK reports one at a time: first the threshold, and the
    // model version once the threshold is picked.
    dlg.m_nThreshold = 7;
    dlg.m_nModelVersion = -2;
    dlg.OnInitDialog();
    ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"超過確率しきい震度を選択してください。"),
                     torva::MessageIcon::Warning);
    dlg.OnOK();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // Repairs the first choice alone, so that the next OK gets as far as the model version.
    dlg.m_radioThreshold[1]->click();
    ui.ExpectMessage(torva::MessageAnswer::Ok, QStringLiteral(u"地図バージョン(地震活動モデル)を選択してください。"),
                     torva::MessageIcon::Warning);
    dlg.OnOK();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    Choose(dlg.m_comboModel, QStringLiteral(u"2020年版"));
    dlg.OnOK();
    // Checked at the end for both messages together; the last OK must have raised none.
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_nThreshold, 1);
    EXPECT_EQ(dlg.m_nModelVersion, 14);
}
