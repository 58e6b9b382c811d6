/*
 * Edits the seed waveform, which is record 0 of the waveform list, on top of the time step field,
 * sample grid and graph of CWavePage. The overrides tell the base page which record is edited,
 * whether there is one and what a change discards. UpdateForm and the CSV read both make sure that
 * the seed exists before they use index 0.
 */
#include "pages/waves_spectra/FrmRespOrigSeismicWave.h"

#include <QLabel>
#include <QPushButton>

#include "shell/Spread7.h"

#include "core/WaveSpectrum.h"
#include "document/KestruneDoc.h"
#include "document/WaveEdits.h"
#include "shell/CsvFileDialogs.h"
#include "shell/DialogUnits.h"
#include "shell/ExpEdit.h"
#include "shell/PageIds.h"
#include "shell/UiServices.h"

using torva::DluRect;
using torva::ToQString;
using torva::ToU16;

CFrmRespOrigSeismicWave::CFrmRespOrigSeismicWave(CKestruneDoc& doc, QWidget* parent)
    : CWavePage(doc, torva::PageId::RespOrigSeismicWave, parent)
{
    auto* nameLabel = new QLabel(QStringLiteral("波形データ名"), this);
    nameLabel->setGeometry(DluRect(8, 10, 50, 10));
    m_editWaveName = new CExpEdit(this);
    m_editWaveName->setGeometry(DluRect(60, 8, 150, 13));
    m_btnReadCsv->setGeometry(DluRect(216, 8, 64, 14));
    connect(m_editWaveName, &CExpEdit::KillFocus, this, &CFrmRespOrigSeismicWave::OnEnKillfocusWaveName);
    connect(m_btnReadCsv, &QPushButton::clicked, this, &CFrmRespOrigSeismicWave::OnBnClickedReadWaveCsv);
    setTabOrder(m_editWaveName, m_btnReadCsv);
    // The time step field and the grid belong to CWavePage, whose constructor has run by now.
    setTabOrder(m_btnReadCsv, m_editTimeStep);
    setTabOrder(m_editTimeStep, m_gridData);
}

std::u16string CFrmRespOrigSeismicWave::EditedWaveName() const
{
    return GetDocument().GetWaveName(0);
}

bool CFrmRespOrigSeismicWave::HasWave() const
{
    return GetDocument().m_listWaves.GetCount() > 0;
}

// The fitted waveform was computed from the old samples and time step, so it no longer belongs to
// the seed.
void CFrmRespOrigSeismicWave::OnWaveChanged(const std::u16string& name)
{
    GetDocument().ClearWaveAdjustment(name);
}

void CFrmRespOrigSeismicWave::UpdateForm()
{
    // Has to come first, since the name of record 0 is read next.
    torva::EnsureResponseSeed(GetDocument());
    const std::u16string name = EditedWaveName();
    m_editWaveName->setText(ToQString(name));
    ShowWave(name);
    m_panel.Refresh();
}

void CFrmRespOrigSeismicWave::OnEnKillfocusWaveName()
{
    const QString text = m_editWaveName->text();
    if (text.isEmpty()) {
        torva::MessageBox(QStringLiteral("地震波形名の入力エラーです。"), torva::MessageIcon::Warning);
        m_editWaveName->setText(m_editWaveName->GetSavedText());
        m_editWaveName->setFocus();
        return;
    }
    // Renames by index, so the old name is not needed; with no waveform the text is left unused.
    if (HasWave()) GetDocument().RenameWave(ToU16(text), 0);
}

void CFrmRespOrigSeismicWave::OnBnClickedReadWaveCsv()
{
    std::u16string name;
    double timeStep = 0.0;
    std::vector<double> samples;
    // The document is untouched until the import has succeeded.
    if (!ImportWaveCsv(name, timeStep, samples, this)) return;
    CKestruneDoc& doc = GetDocument();
    torva::EnsureResponseSeed(doc);
    // The rename comes first because the time step and the samples are stored under the new name.
    doc.RenameWave(name, 0);
    doc.Edit([&] { doc.m_listWaves.SetTimeStep(name, timeStep); });
    doc.SetWaveSamples(name, samples);
    m_editWaveName->setText(ToQString(name));
    AfterWaveEdited(name);
    ShowWave(name);
    m_panel.Refresh();
}
