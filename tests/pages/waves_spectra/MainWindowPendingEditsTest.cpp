// Values typed into a page's fields and left without Tab: the main window's every way of leaving
// the page (a step button, the menu's and the toolbar's file commands, Ctrl+S, New, Open, Save As,
// the end of the program, the close box) stores the typed value first, so that the document after
// the switch and the file saved hold what the screen showed. A refused value keeps the page, shows
// its message, puts the focus back into the field, and the next leave is checked again.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "document/WaveEdits.h"
#include "support/JshisServerTest.h"
#include "pages/PageTable.h"
#include "pages/site_faults/FrmField.h"
#include "pages/site_faults/FrmMakeSeismicWave1.h"
#include "pages/waves_spectra/FrmOrigSeismicWave.h"
#include "pages/waves_spectra/FrmRespAdjustSpectrum.h"
#include "pages/waves_spectra/FrmRespOrigSeismicWave.h"
#include "support/AppTestSupport.h"
#include "shell/ExpEdit.h"
#include "shell/KeyHint.h"
#include "shell/Spread7.h"

using torva::MessageAnswer;
namespace PageId = torva::PageId;
using MainStep = CDlgMakeSeismicWaveFlow::Step;
using RespStep = CDlgRespFlow::Step;

namespace {

const std::u16string kWave = u"観測波形";
const std::u16string kTarget = u"目標スペクトル";

// A project of either path with one waveform of four samples, 0.01 s apart; the main path's work
// path confirmed with distance attenuation in use, the response path's target spectrum given.
void FillProject(CKestruneDoc& doc, bool mainPath)
{
    doc.m_bDesignMode = mainPath;
    doc.m_bPathConfirmed = mainPath;
    doc.m_bUseAttenuation = mainPath;
    doc.m_dSearchRange = 50.0;
    doc.m_listWaves.Add(kWave);
    doc.m_listWaves.SetTimeStep(kWave, 0.01);
    doc.m_listWaves.SetSamples(kWave, {1.0, 2.0, 3.0, 4.0});
    doc.m_listWaves.SetCurrent(kWave);
    if (!mainPath) {
        doc.m_listRespSpectrum.Add(kTarget);
        doc.SetRespSpectrumPeriods(kTarget, {0.1, 1.0});
        doc.SetRespSpectrumValues(kTarget, {300.0, 100.0});
    }
}

// A control of a page that stores its text when the focus leaves it: where it is, what the
// engineer types, where the document keeps it.
struct Field {
    const char* name;
    bool mainPath;
    int pageId;
    int step;       // the flow pane's step button of the page
    int otherStep;  // a step button that leaves it
    std::function<QWidget*(CFormPage&)> widget;  // the validating edit, the name box's line edit, or the grid
    QString typed;
    std::function<std::string(const CKestruneDoc&)> stored;  // the document's value as text
    std::string storedTyped;                                  // ... after the typed value
    std::string storedBefore;                                 // ... in the project as written
    QString shownTyped;  // what the field (or the cell) shows for the stored typed value
    int cellColumn = 2;  // the grid column of the first row's cell typed into
};

std::string Number(double v) { return QString::number(v, 'g', 12).toStdString(); }

CExpEdit* SearchRange(CFormPage& p) { return dynamic_cast<CFrmMakeSeismicWave1&>(p).SearchRangeEdit(); }
CExpEdit* TimeStep(CFormPage& p) { return dynamic_cast<CWavePage&>(p).m_editTimeStep; }
CExpEdit* SeedName(CFormPage& p) { return dynamic_cast<CFrmRespOrigSeismicWave&>(p).m_editWaveName; }
CExpEdit* TargetName(CFormPage& p) { return dynamic_cast<CFrmRespAdjustSpectrum&>(p).m_editName; }
CSpread7* SampleGrid(CFormPage& p) { return dynamic_cast<CWavePage&>(p).m_gridData; }
CSpread7* BusinessGrid(CFormPage& p) { return dynamic_cast<CFrmField&>(p).m_gridBusiness; }
CSpread7* TargetGrid(CFormPage& p) { return dynamic_cast<CFrmRespAdjustSpectrum&>(p).m_grid; }
QLineEdit* WaveNameBox(CFormPage& p) { return dynamic_cast<CFrmOrigSeismicWave&>(p).m_comboWave->lineEdit(); }

const Field kFields[] = {
    {"FaultSearchRange", true, PageId::MakeSeismicWave1, MainStep::Fault, MainStep::LowerSpectrum,
     [](CFormPage& p) -> QWidget* { return SearchRange(p); }, QStringLiteral("77"),
     [](const CKestruneDoc& d) { return Number(d.m_dSearchRange); }, "77", "50", QStringLiteral("77.000")},
    {"WaveTimeStep", true, PageId::OrigSeismicWave, MainStep::Waves, MainStep::Field,
     [](CFormPage& p) -> QWidget* { return TimeStep(p); }, QStringLiteral("0.02"),
     [](const CKestruneDoc& d) { return Number(d.m_listWaves.GetTimeStep(kWave)); }, "0.02", "0.01",
     QStringLiteral("0.02000")},
    {"WaveName", true, PageId::OrigSeismicWave, MainStep::Waves, MainStep::Field,
     [](CFormPage& p) -> QWidget* { return WaveNameBox(p); }, QStringLiteral("改名波形"),
     [](const CKestruneDoc& d) { return torva::ToQString(d.GetWaveName(0)).toStdString(); }, "改名波形", "観測波形",
     QStringLiteral("改名波形")},
    {"WaveSampleCell", true, PageId::OrigSeismicWave, MainStep::Waves, MainStep::Field,
     [](CFormPage& p) -> QWidget* { return SampleGrid(p); }, QStringLiteral("9.5"),
     [](const CKestruneDoc& d) { return Number(d.m_listWaves.GetSamples(kWave).at(0)); }, "9.5", "1",
     QStringLiteral("9.500000")},
    {"SiteTitle", true, PageId::Field, MainStep::Field, MainStep::Waves,
     [](CFormPage& p) -> QWidget* { return BusinessGrid(p); }, QStringLiteral("Dam check"),
     [](const CKestruneDoc& d) { return torva::ToQString(d.GetBusinessTitle()).toStdString(); }, "Dam check", "",
     QStringLiteral("Dam check"), 1},
    {"TargetPeriodCell", false, PageId::RespAdjustSpectrum, RespStep::Target, RespStep::Seed,
     [](CFormPage& p) -> QWidget* { return TargetGrid(p); }, QStringLiteral("0.25"),
     [](const CKestruneDoc& d) { return Number(d.GetRespSpectrumPeriods(kTarget).at(0)); }, "0.25", "0.1",
     QStringLiteral("0.250000"), 1},
    {"SeedName", false, PageId::RespOrigSeismicWave, RespStep::Seed, RespStep::Target,
     [](CFormPage& p) -> QWidget* { return SeedName(p); }, QStringLiteral("種波形A"),
     [](const CKestruneDoc& d) { return torva::ToQString(d.GetWaveName(0)).toStdString(); }, "種波形A", "観測波形",
     QStringLiteral("種波形A")},
    {"SeedTimeStep", false, PageId::RespOrigSeismicWave, RespStep::Seed, RespStep::Target,
     [](CFormPage& p) -> QWidget* { return TimeStep(p); }, QStringLiteral("0.005"),
     [](const CKestruneDoc& d) { return Number(d.m_listWaves.GetTimeStep(d.GetWaveName(0))); }, "0.005", "0.01",
     QStringLiteral("0.00500")},
    {"TargetName", false, PageId::RespAdjustSpectrum, RespStep::Target, RespStep::Seed,
     [](CFormPage& p) -> QWidget* { return TargetName(p); }, QStringLiteral("設計目標"),
     [](const CKestruneDoc& d) { return torva::ToQString(d.GetRespSpectrumName()).toStdString(); }, "設計目標",
     "目標スペクトル", QStringLiteral("設計目標")},
};
const Field& FieldNamed(const char* name)
{
    for (const Field& f : kFields)
        if (std::string(f.name) == name)
            return f;
    return kFields[0];
}

// A value a field refuses, typed or (letters, which the field's keys filter out) pasted, and a
// part of the message that refuses it.
struct Refusal {
    const char* name;
    const char* field;
    QString text;
    bool paste;
    const char* messagePart;
};

const Refusal kRefusals[] = {
    {"FaultSearchRangeEmpty", "FaultSearchRange", QString(), false, "入力エラーです。"},
    {"FaultSearchRangeLetters", "FaultSearchRange", QStringLiteral("abc"), true, "値が正しくありません。"},
    {"FaultSearchRangeOutOfRange", "FaultSearchRange", QStringLiteral("3001"), false, "数値が範囲外です。"},
    {"WaveTimeStepEmpty", "WaveTimeStep", QString(), false, "時間間隔の入力エラーです。"},
    {"WaveTimeStepComma", "WaveTimeStep", QStringLiteral("0,01"), true, "値が正しくありません。"},
    {"WaveNameEmpty", "WaveName", QString(), false, "波形名の入力エラーです。"},
    {"WaveTimeStepOutOfRange", "WaveTimeStep", QStringLiteral("100"), false, "数値が範囲外です。"},
    {"WaveTimeStepDecimals", "WaveTimeStep", QStringLiteral("0.000001"), false, "少数桁がオーバーしています。"},
    {"SeedNameEmpty", "SeedName", QString(), false, "地震波形名の入力エラーです。"},
    {"SeedTimeStepLetters", "SeedTimeStep", QStringLiteral("x1"), true, "値が正しくありません。"},
    {"TargetNameEmpty", "TargetName", QString(), false, "地震波形名の入力エラーです。"},
};

// The ways of leaving the page.
enum class Leave { StepButton, MenuSave, ToolbarSave, CtrlS, SaveAs, New, Open, RecentFile, DroppedFile, Exit, CloseBox };

const char* LeaveName(Leave l)
{
    switch (l) {
    case Leave::StepButton: return "StepButton";
    case Leave::MenuSave: return "MenuSave";
    case Leave::ToolbarSave: return "ToolbarSave";
    case Leave::CtrlS: return "CtrlS";
    case Leave::SaveAs: return "SaveAs";
    case Leave::New: return "New";
    case Leave::Open: return "Open";
    case Leave::RecentFile: return "RecentFile";
    case Leave::DroppedFile: return "DroppedFile";
    case Leave::Exit: return "Exit";
    case Leave::CloseBox: return "CloseBox";
    }
    return "";
}

void PrintTo(const Field& f, std::ostream* os) { *os << f.name; }
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
void PrintTo(Leave l, std::ostream* os) { *os << LeaveName(l); }

class PendingEditFixture : public shelltest::AppFixture {
protected:
    void StartWith(const Field& field)
    {
        CKestruneDoc doc;
        FillProject(doc, field.mainPath);
        project = dir.filePath(QStringLiteral("project.torv"));
        ASSERT_TRUE(torva::SaveProjectFile(doc, torva::ToFsPath(torva::ToU16(project))));
        other = dir.filePath(QStringLiteral("other.torv"));
        ASSERT_TRUE(torva::SaveProjectFile(doc, torva::ToFsPath(torva::ToU16(other))));
        topScreenAnswer = field.mainPath ? TopScreenResult::MainPath : TopScreenResult::ResponsePath;
        KestruneAppOptions options = Options({QStringLiteral("torva"), project});
        options.pageFactory = torva::CreatePage;  // the program's own pages
        app = std::make_unique<CKestruneApp>(std::move(options));
        ASSERT_FALSE(app->InitInstance().has_value());
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        ClickStep(field, field.step);
        page = app->ActivePage();
        ASSERT_EQ(page, app->Page(field.pageId));
    }
    void ClickStep(const Field& field, int step)
    {
        CFlowPanel* flow = field.mainPath ? static_cast<CFlowPanel*>(Pane().MainFlow())
                                          : static_cast<CFlowPanel*>(Pane().RespFlow());
        QWidget* button = flow->Button(step);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Types the text as the engineer does: a click into the field (or onto the grid's first sample
    // cell), the old text selected and typed over, no Tab.
    void TypeInto(const Field& field, const QString& text)
    {
        QWidget* target = field.widget(*page);
        if (auto* grid = qobject_cast<CSpread7*>(target)) {
            const QModelIndex cell = grid->model()->index(0, field.cellColumn - 1);
            const QRect rect = grid->visualRect(cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::keyClicks(grid->viewport(), text.left(1));  // any key opens the cell's editor
            ASSERT_TRUE(grid->GetEditMode());
            TypeText(QApplication::focusWidget(), text.mid(1));
            return;
        }
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        ASSERT_TRUE(target->hasFocus());
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(target, Qt::Key_Backspace);
        else
            TypeText(target, text);
    }
    // ASCII through the keys, Japanese as the input method commits it.
    static void TypeText(QWidget* target, const QString& text)
    {
        for (QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(target, c.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QApplication::sendEvent(target, &commit);
            }
        }
    }
    void PasteInto(const Field& field, const QString& text)
    {
        QWidget* target = field.widget(*page);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    }
    // Leaves the page the given way; `answerSave` answers the question about saving the changes
    // (when the way asks it).
    void LeaveBy(const Field& field, Leave way, MessageAnswer answerSave)
    {
        const auto expectSaveQuestion = [&] { ui.ExpectMessage(answerSave, QStringLiteral("への変更を保存しますか")); };
        switch (way) {
        case Leave::StepButton: ClickStep(field, field.otherStep); break;
        case Leave::MenuSave: Frame().Action(CMainFrame::ID_FILE_SAVE)->trigger(); break;
        case Leave::ToolbarSave: {
            QWidget* button = Frame().ToolBar()->widgetForAction(Frame().Action(CMainFrame::ID_FILE_SAVE));
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            break;
        }
        case Leave::CtrlS: QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); break;
        case Leave::SaveAs:
            saveAsPath = dir.filePath(QStringLiteral("saved-as.torv"));
            if (answerSave == MessageAnswer::Yes)
                ui.ExpectSaveFile(saveAsPath);
            Frame().Action(CMainFrame::ID_FILE_SAVE_AS)->trigger();
            break;
        case Leave::New:
            if (answerSave == MessageAnswer::Yes)
                expectSaveQuestion();
            Frame().Action(CMainFrame::ID_FILE_NEW)->trigger();
            break;
        case Leave::Open:
            if (answerSave == MessageAnswer::Yes) {
                ui.ExpectOpenFile(other);
                expectSaveQuestion();
            }
            Frame().Action(CMainFrame::ID_FILE_OPEN)->trigger();
            break;
        case Leave::RecentFile: {
            QAction* recent = Frame().Action(CMainFrame::ID_FILE_MRU_FIRST);
            ASSERT_NE(recent, nullptr);
            if (answerSave == MessageAnswer::Yes)
                expectSaveQuestion();
            recent->trigger();
            break;
        }
        case Leave::DroppedFile: {
            if (answerSave == MessageAnswer::Yes)
                expectSaveQuestion();
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(other)});
            const QPointF at(Frame().width() / 2.0, Frame().height() / 2.0);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            static_cast<QObject&>(Frame()).event(&drop);  // straight to the window: no drag is in progress
            break;
        }
        case Leave::Exit:
            if (answerSave == MessageAnswer::Yes)
                expectSaveQuestion();
            Frame().Action(CMainFrame::ID_APP_EXIT)->trigger();
            break;
        case Leave::CloseBox:
            if (answerSave == MessageAnswer::Yes)
                expectSaveQuestion();
            Frame().close();
            break;
        }
    }
    // The file the way wrote (Save As its own, the others the project's path), read back.
    std::string StoredInFile(const Field& field, Leave way)
    {
        CKestruneDoc saved;
        const QString path = way == Leave::SaveAs ? saveAsPath : project;
        EXPECT_TRUE(torva::OpenProjectFile(saved, torva::ToFsPath(torva::ToU16(path))));
        return field.stored(saved);
    }

    // After a refused leave: the refusal was the only message, the page and the window stay, the
    // focus is back in `focus`, and the document and the file keep what they had.
    void ExpectLeaveRefused(const Field& field, QWidget* focus, const std::string& fileBefore)
    {
        EXPECT_TRUE(ui.AllConsumed());
        ASSERT_EQ(ui.Messages().size(), 1u) << "the refusal only: no save question, no file dialog";
        EXPECT_TRUE(ui.FileDialogs().empty());
        EXPECT_EQ(app->ActivePage(), page);
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_EQ(QApplication::focusWidget(), focus);
        EXPECT_EQ(field.stored(app->Document()), field.storedBefore);
        EXPECT_EQ(StoredInFile(field, Leave::MenuSave), fileBefore);
    }
    // A good value typed next goes through: the leave goes ahead and stores it.
    void ExpectTypedValueStoredOnLeave(const Field& field, Leave way)
    {
        ui.Reset();
        TypeInto(field, field.typed);
        LeaveBy(field, way, MessageAnswer::Yes);
        EXPECT_TRUE(ui.AllConsumed());
        if (way == Leave::StepButton)
            EXPECT_EQ(field.stored(app->Document()), field.storedTyped);
        else
            EXPECT_EQ(StoredInFile(field, way), field.storedTyped);
    }

    CFormPage* page = nullptr;
    QString project, other, saveAsPath;
};

class PendingEditLeave : public PendingEditFixture, public ::testing::WithParamInterface<std::tuple<Field, Leave>> {};
class PendingEditRefusal : public PendingEditFixture,
                           public ::testing::WithParamInterface<std::tuple<Refusal, Leave>> {};

}  // namespace

TEST_P(PendingEditLeave, TheTypedValueIsStoredBeforeThePageIsLeft)
{
    const auto& [field, way] = GetParam();
    StartWith(field);
    TypeInto(field, field.typed);
    LeaveBy(field, way, MessageAnswer::Yes);
    EXPECT_TRUE(ui.AllConsumed());
    if (way == Leave::StepButton) {
        EXPECT_NE(app->ActivePage(), page);
        EXPECT_EQ(field.stored(app->Document()), field.storedTyped);
        // Coming back, the field shows the stored value.
        ClickStep(field, field.step);
        QWidget* target = field.widget(*page);
        if (auto* grid = qobject_cast<CSpread7*>(target))
            EXPECT_EQ(grid->CellText(field.cellColumn, 1), field.shownTyped);
        else
            EXPECT_EQ(qobject_cast<QLineEdit*>(target)->text(), field.shownTyped);
        return;
    }
    EXPECT_EQ(StoredInFile(field, way), field.storedTyped);
}

TEST_P(PendingEditRefusal, KeepsThePageAndTheFocusAndIsCheckedAgainAtTheNextLeave)
{
    const auto& [refusal, way] = GetParam();
    const Field& field = FieldNamed(refusal.field);
    StartWith(field);
    auto* edit = qobject_cast<QLineEdit*>(field.widget(*page));
    ASSERT_NE(edit, nullptr);
    const QString shown = edit->text();
    const std::string fileBefore = StoredInFile(field, Leave::MenuSave);

    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ui.Reset();
        if (refusal.paste)
            PasteInto(field, refusal.text);
        else
            TypeInto(field, refusal.text);
        ASSERT_EQ(edit->text(), refusal.text);
        ui.ExpectMessage(MessageAnswer::Ok, QString::fromUtf8(refusal.messagePart));
        LeaveBy(field, way, MessageAnswer::Cancel);
        // The name box's line edit has its combo box take the focus for it.
        ExpectLeaveRefused(field, edit->focusProxy() ? edit->focusProxy() : edit, fileBefore);
        EXPECT_EQ(edit->text(), shown);
        QApplication::processEvents();
        EXPECT_EQ(edit->selectedText(), shown) << "the next keys replace the text shown again";
    }
    // The field still takes a good value, and the leave then goes ahead.
    ExpectTypedValueStoredOnLeave(field, way);
}

// A sample cell being edited with a text that is no number: whichever way the page is left, the
// grid says why, the page stays with the focus in the grid and the cell shows its stored value; the
// document and the file keep what they had. A number typed next goes through.
class PendingCellRefusal : public PendingEditFixture, public ::testing::WithParamInterface<Leave> {};

TEST_P(PendingCellRefusal, KeepsThePageAndTheStoredSample)
{
    const Leave way = GetParam();
    const Field& field = FieldNamed("WaveSampleCell");
    StartWith(field);
    auto* grid = qobject_cast<CSpread7*>(field.widget(*page));
    ASSERT_NE(grid, nullptr);
    const QString shown = grid->CellText(2, 1);
    const std::string fileBefore = StoredInFile(field, Leave::MenuSave);

    TypeInto(field, QStringLiteral("abc"));
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral(u"「abc」は数値ではありません。"));
    LeaveBy(field, way, MessageAnswer::Cancel);
    ExpectLeaveRefused(field, grid, fileBefore);
    EXPECT_FALSE(grid->GetEditMode());
    EXPECT_EQ(grid->CellText(2, 1), shown);

    ExpectTypedValueStoredOnLeave(field, way);
}

INSTANTIATE_TEST_SUITE_P(ByWays, PendingCellRefusal,
                         ::testing::Values(Leave::StepButton, Leave::MenuSave, Leave::ToolbarSave, Leave::CtrlS,
                                           Leave::SaveAs, Leave::New, Leave::Open, Leave::RecentFile,
                                           Leave::DroppedFile, Leave::Exit, Leave::CloseBox),
                         [](const ::testing::TestParamInfo<Leave>& info) { return LeaveName(info.param); });

INSTANTIATE_TEST_SUITE_P(
    PagesByWays, PendingEditLeave,
    ::testing::Combine(::testing::ValuesIn(kFields),
                       ::testing::Values(Leave::StepButton, Leave::MenuSave, Leave::ToolbarSave, Leave::CtrlS,
                                         Leave::SaveAs, Leave::New, Leave::Open, Leave::RecentFile, Leave::DroppedFile,
                                         Leave::Exit, Leave::CloseBox)),
    [](const ::testing::TestParamInfo<std::tuple<Field, Leave>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + LeaveName(std::get<1>(info.param));
    });

INSTANTIATE_TEST_SUITE_P(
    FieldsByWays, PendingEditRefusal,
    ::testing::Combine(::testing::ValuesIn(kRefusals),
                       ::testing::Values(Leave::StepButton, Leave::MenuSave, Leave::ToolbarSave, Leave::CtrlS,
                                         Leave::SaveAs, Leave::New, Leave::Open, Leave::RecentFile, Leave::DroppedFile,
                                         Leave::Exit, Leave::CloseBox)),
    [](const ::testing::TestParamInfo<std::tuple<Refusal, Leave>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + LeaveName(std::get<1>(info.param));
    });

// The fault page's retrieval reads the search range: a value typed without Tab is stored first and
// a refused one stops the retrieval before it starts.
TEST_F(PendingEditFixture, TheFaultRetrievalStoresTheTypedSearchRangeFirst)
{
    using torva::test::JshisFixture;
    using torva::test::Reply;
    SetSetting(torva::kKeyWorkerPauseMs, 0);
    server.Set("/map/api/fltsearch", Reply{200, JshisFixture("fltsearch_success.json")});
    server.Set("/map/api/pshm/Y2021/AVR/F000101/fltinfo.geojson", Reply{200, JshisFixture("fltinfo_polygon.geojson")});
    const Field& field = FieldNamed("FaultSearchRange");
    StartWith(field);
    auto& faults = dynamic_cast<CFrmMakeSeismicWave1&>(*page);
    QPushButton* fetch = faults.FetchButton();
    ASSERT_TRUE(fetch->isEnabled());

    TypeInto(field, QString());
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("入力エラーです。"));
    QTest::mouseClick(fetch, Qt::LeftButton, {}, fetch->rect().center());
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), faults.SearchRangeEdit());
    EXPECT_EQ(app->Document().m_dSearchRange, 50.0);
    EXPECT_EQ(app->Document().GetFaultCount(), 0);  // no retrieval ran

    ui.Reset();
    TypeInto(field, QStringLiteral("77"));
    QTest::mouseClick(fetch, Qt::LeftButton, {}, fetch->rect().center());
    EXPECT_EQ(app->Document().m_dSearchRange, 77.0);
    EXPECT_GT(app->Document().GetFaultCount(), 0);
}

// What the program writes into a field (the opened project's value) is nothing pending: leaving
// the page afterwards stores nothing and leaves the opened project unmodified.
TEST_F(PendingEditFixture, AFieldFilledByTheProgramIsNothingPending)
{
    const Field& field = FieldNamed("FaultSearchRange");
    StartWith(field);
    auto* edit = qobject_cast<CExpEdit*>(field.widget(*page));
    TypeInto(field, field.typed);
    LeaveBy(field, Leave::Open, MessageAnswer::Yes);
    ASSERT_TRUE(ui.AllConsumed());
    EXPECT_FALSE(app->Document().IsModified());
    EXPECT_FALSE(edit->HasPendingInput()) << "the page was hidden: its field checks nothing later";
    ClickStep(field, field.step);
    ASSERT_EQ(app->ActivePage(), page);
    EXPECT_EQ(edit->text(), QStringLiteral("50.000"));  // the opened project's value
    EXPECT_FALSE(edit->HasPendingInput());
    ClickStep(field, field.otherStep);
    EXPECT_NE(app->ActivePage(), page);
    EXPECT_EQ(app->Document().m_dSearchRange, 50.0);
}

// A time step stored by Ctrl+S while the focus stays in the field is what a later refused value
// puts back; the grid keeps its times and the next Tab stores nothing else, without a word.
TEST_F(PendingEditFixture, ARefusedTimeStepPutsBackTheValueSavedBefore)
{
    const Field& field = FieldNamed("WaveTimeStep");
    StartWith(field);
    CExpEdit* edit = TimeStep(*page);
    CSpread7* grid = SampleGrid(*page);
    TypeInto(field, QStringLiteral("0.01"));
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(StoredInFile(field, Leave::CtrlS), "0.01");
    ASSERT_EQ(edit, QApplication::focusWidget());

    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("0.1234567"));
    ui.ExpectMessage(MessageAnswer::Ok, QStringLiteral("少数桁がオーバーしています。"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(ui.AllConsumed());
    EXPECT_EQ(edit->text(), QStringLiteral("0.01000"));
    EXPECT_EQ(grid->CellText(1, 2), QStringLiteral("0.01000"));

    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(field.stored(app->Document()), "0.01");
    EXPECT_EQ(grid->CellText(1, 2), QStringLiteral("0.01000"));
}

// A comma typed for the decimal point is dropped with a note under the time step that says how
// the point is typed; the page and the document are untouched until the field is left.
TEST_F(PendingEditFixture, ACommaInTheTimeStepIsDroppedWithANote)
{
    const Field& field = FieldNamed("WaveTimeStep");
    StartWith(field);
    CExpEdit* edit = TimeStep(*page);
    TypeInto(field, QStringLiteral("0,01"));
    EXPECT_EQ(edit->text(), QStringLiteral("001"));
    ASSERT_NE(edit->KeyHint(), nullptr);
    EXPECT_TRUE(edit->KeyHint()->isVisible());
    EXPECT_TRUE(edit->KeyHint()->text().contains(QStringLiteral("小数点は「.」で入力してください")));
    EXPECT_EQ(field.stored(app->Document()), field.storedBefore);
    EXPECT_TRUE(ui.Messages().empty());
}
