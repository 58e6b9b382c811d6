// The waveform grid at its largest: 100,000 rows of tab-separated text pasted into a grid (alone,
// into its cells without a view, and through the panel's row operation), and a waveform of 100,000
// samples written into the waveform edit panel's grid (times and values).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QString>

#include <random>
#include <vector>

#include "shell/ExpEdit.h"
#include "shell/ShellText.h"
#include "shell/Spread7.h"
#include "shell/Spread7Model.h"
#include "shell/WaveEditPanel.h"

namespace {

constexpr int kRows = 100000;

std::vector<double> Wave(std::size_t n)
{
    std::mt19937_64 engine(42);
    std::uniform_real_distribution<double> dist(-200.0, 200.0);
    std::vector<double> samples(n);
    for (double& s : samples) s = dist(engine);
    return samples;
}

// Two columns, time and acceleration, as a spreadsheet copies them.
QString TabSeparatedRows(const std::vector<double>& samples)
{
    QString text;
    text.reserve(static_cast<qsizetype>(samples.size()) * 24);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        text += torva::FixedText(static_cast<double>(i) * 0.01, 5);
        text += u'\t';
        text += torva::FixedText(samples[i], 6);
        text += QStringLiteral("\r\n");
    }
    return text;
}

void BM_PasteTabSeparatedRows(benchmark::State& state)
{
    QApplication::clipboard()->setText(TabSeparatedRows(Wave(kRows)));
    CSpread7 grid;
    grid.SetMaxCols(2);
    grid.SetMaxRows(kRows);
    grid.SetActiveCell(1, 1);
    for (auto _ : state) {
        state.PauseTiming();
        grid.ClearCells();
        state.ResumeTiming();
        grid.Paste();
    }
    if (grid.GetDataRowCnt() != kRows) state.SkipWithError("the paste did not fill every row");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PasteTabSeparatedRows)->Unit(benchmark::kMillisecond);

// The same paste into the grid's cells alone, without a view.
void BM_ModelPasteRows(benchmark::State& state)
{
    const QString text = TabSeparatedRows(Wave(kRows));
    CSpread7Model model;
    model.SetCols(2);
    model.SetRows(kRows);
    for (auto _ : state) {
        state.PauseTiming();
        model.ClearTexts();
        state.ResumeTiming();
        benchmark::DoNotOptimize(model.PasteText(0, 0, text));
    }
    if (model.DataRowCount() != kRows) state.SkipWithError("the paste did not fill every row");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ModelPasteRows)->Unit(benchmark::kMillisecond);

void BM_FillWaveGrid(benchmark::State& state)
{
    const std::vector<double> samples = Wave(kRows);
    CSpread7 grid;
    grid.SetMaxCols(2);
    CExpEdit timeStep;
    timeStep.m_nMode = CExpEdit::ModeDecimal;
    timeStep.m_nDecimals = 5;
    timeStep.SetValue(0.01);
    CWaveEditPanel panel;
    panel.m_pDataGrid = &grid;
    panel.m_pTimeStepEdit = &timeStep;
    for (auto _ : state) {
        state.PauseTiming();
        grid.SetMaxRows(0);
        state.ResumeTiming();
        panel.SetGridValues(samples);
    }
    if (grid.GetMaxRows() != kRows) state.SkipWithError("the grid does not hold every sample");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillWaveGrid)->Unit(benchmark::kMillisecond);

// The whole row operation of the panel: the grid grows, takes the paste, shrinks to the data, the
// samples are read back and the time column rewritten.
void BM_PanelPasteRows(benchmark::State& state)
{
    QApplication::clipboard()->setText(TabSeparatedRows(Wave(kRows)));
    CSpread7 grid;
    grid.SetMaxCols(2);
    CExpEdit timeStep;
    timeStep.m_nMode = CExpEdit::ModeDecimal;
    timeStep.m_nDecimals = 5;
    timeStep.SetValue(0.01);
    CWaveEditPanel panel;
    panel.m_pDataGrid = &grid;
    panel.m_pTimeStepEdit = &timeStep;
    std::vector<double> out;
    for (auto _ : state) {
        state.PauseTiming();
        panel.SetGridValues({0.0});
        grid.SetActiveCell(1, 1);
        state.ResumeTiming();
        panel.PasteRows(out);
    }
    if (out.size() != static_cast<std::size_t>(kRows)) state.SkipWithError("the paste did not give every sample");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PanelPasteRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
