/*
 * Adds, imports, selects, renames and deletes registered waveforms through an editable combo box,
 * keeping the combo, the data grid and the document's current waveform in step. m_strWaveName
 * holds the last accepted name, while the combo's text may be half typed; when the combo loses
 * focus, a difference between the two is taken as a rename. Deleting and renaming run only while
 * m_bWaveEnabled is 1. The combo's items must keep the order of the document's list, since a list
 * index is also used as an item index.
 */
#include "pages/waves_spectra/FrmOrigSeismicWave.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "document/KestruneDoc.h"
#include "document/WaveEdits.h"
#include "shell/CsvFileDialogs.h"
#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/ExpEdit.h"
#include "shell/PageIds.h"
#include "shell/Pictures.h"
#include "shell/Spread7.h"
#include "shell/UiServices.h"

using torva::DluRect;
using torva::ToQString;
using torva::ToU16;

namespace {

// A new waveform's proposed name: this and the number of waveforms plus one.
constexpr char16_t kNewWavePrefix[] = u"地震波形";

}  // namespace

CFrmOrigSeismicWave::CFrmOrigSeismicWave(CKestruneDoc& doc, QWidget* parent)
    : CWavePage(doc, torva::PageId::OrigSeismicWave, parent)
{
    auto* nameLabel = new QLabel(QStringLiteral("波形データ名"), this);
    nameLabel->setGeometry(DluRect(8, 10, 50, 10));
    m_comboWave = new QComboBox(this);
    m_comboWave->setEditable(true);
    // Keeps Qt from adding the typed text as a new item on Enter; typed text is a rename and is
    // handled when the focus leaves.
    m_comboWave->setInsertPolicy(QComboBox::NoInsert);
    m_comboWave->setGeometry(DluRect(60, 8, 150, 13));
    m_btnAdd = new QPushButton(QStringLiteral("追加"), this);
    m_btnAdd->setGeometry(DluRect(216, 8, 40, 14));
    m_btnReadCsv->setGeometry(DluRect(260, 8, 64, 14));
    m_btnDelete = new QPushButton(QStringLiteral("削除"), this);
    m_btnDelete->setGeometry(DluRect(328, 8, 40, 14));
    m_btnHelp = new CExpButton(QStringLiteral("?"), this);
    m_btnHelp->setGeometry(DluRect(640, 6, 18, 17));

    connect(m_btnHelp, &QPushButton::clicked, this, &CFrmOrigSeismicWave::OnBnClickedHelp);
    connect(m_btnAdd, &QPushButton::clicked, this, &CFrmOrigSeismicWave::OnBnClickedAddWave);
    connect(m_btnReadCsv, &QPushButton::clicked, this, &CFrmOrigSeismicWave::OnBnClickedReadWaveCsv);
    connect(m_btnDelete, &QPushButton::clicked, this, &CFrmOrigSeismicWave::OnBnClickedDeleteWave);
    // Qt emits activated only when the user picks an item, not on setCurrentIndex. Code that moves
    // the selection itself therefore has to show the waveform itself.
    connect(m_comboWave, &QComboBox::activated, this, [this] { OnCbnSelchangeWaveList(); });
    connect(m_gridData, &CSpread7::EditModeChanged, this, &CFrmOrigSeismicWave::OnGridEditMode);
    // The handler's false means that the typed name was refused and the focus was put back in the
    // combo.
    new CFocusOutStore(m_comboWave, [this] { return OnCbnKillfocusWaveList(); });
    // Tab order along the page: name row, time step, grid.
    setTabOrder(m_comboWave, m_btnAdd);
    setTabOrder(m_btnAdd, m_btnReadCsv);
    setTabOrder(m_btnReadCsv, m_btnDelete);
    setTabOrder(m_btnDelete, m_editTimeStep);
    setTabOrder(m_editTimeStep, m_gridData);
}

void CFrmOrigSeismicWave::InitForm()
{
    CWavePage::InitForm();
    m_panel.m_pWaveCombo = m_comboWave;
    m_panel.m_pDeleteButton = m_btnDelete;
    m_panel.ClearGrid(&m_bWaveEnabled);
    torva::SetPictureFaces(*m_btnHelp, 378, 377);
}

// Reads the stored text of the selected item and not the edit field, so a half-typed name is never
// taken for a waveform. Without a selection the result is empty.
std::u16string CFrmOrigSeismicWave::GetSelectedWaveName() const
{
    const int index = m_comboWave->currentIndex();
    return index < 0 ? std::u16string() : ToU16(m_comboWave->itemText(index));
}

bool CFrmOrigSeismicWave::CanPaintWave() const
{
    return !GetDocument().GetWaveSamples(GetSelectedWaveName()).empty();
}

bool CFrmOrigSeismicWave::ConfirmEdit()
{
    return torva::ConfirmWaveEdit(GetDocument(), GetSelectedWaveName(), torva::AskWarningYesNo);
}

void CFrmOrigSeismicWave::UpdateForm()
{
    CKestruneDoc& doc = GetDocument();
    m_comboWave->clear();
    const std::vector<std::u16string> names = doc.GetSeedWaveNames();
    // With no waveform left the name, the grid and the graph are cleared, and the document's
    // current waveform is not touched.
    if (names.empty()) {
        m_strWaveName.clear();
        m_panel.ClearGrid(&m_bWaveEnabled);
        m_panel.Refresh();
        return;
    }
    m_panel.EnableControls(1, &m_bWaveEnabled);
    for (const std::u16string& name : names) m_comboWave->addItem(ToQString(name));
    const std::u16string current = doc.GetCurrentWaveName();
    // The first waveform is the fallback. With A, B and C, a current name of C gives 2; an unknown
    // or empty one leaves 0, and A is then made current in the document.
    int index = 0;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (names[static_cast<std::size_t>(i)] == current) {
            index = i;
            break;
        }
    }
    // Without a current waveform the first one becomes current (a refresh changes no data).
    if (current.empty() || names[static_cast<std::size_t>(index)] != current)
        doc.PickCurrentWave(names[static_cast<std::size_t>(index)]);
    m_comboWave->setCurrentIndex(index);
    m_strWaveName = names[static_cast<std::size_t>(index)];
    ShowWave(m_strWaveName);
    m_panel.Refresh();
}

void CFrmOrigSeismicWave::OnBnClickedHelp()
{
    torva::MessageBox(QStringLiteral("使用する地震波形を登録します。\n\n"
                                "地震波形作成の種となる原種波形と、ダム基礎の観測波形、近隣で観測された波形、"
                                "それらの波形が無い場合には公開されている既往の地震波形を設定します。"),
                      torva::MessageIcon::Information);
}

// Expects the waveform to be registered already and its name to be unique, as both callers see to.
// It selects the new item but does not go through OnCbnSelchangeWaveList.
void CFrmOrigSeismicWave::ShowAddedWave(const std::u16string& name)
{
    CKestruneDoc& doc = GetDocument();
    m_comboWave->addItem(ToQString(name));
    // The item was appended, so it is the last one.
    m_comboWave->setCurrentIndex(m_comboWave->count() - 1);
    m_strWaveName = name;
    // No spectrum has been computed from these samples yet, so the flag is cleared.
    doc.Edit([&] { doc.m_listWaves.SetSpectrumComputed(name, false); });
    ShowWave(name);
    m_panel.Refresh();
}

void CFrmOrigSeismicWave::OnBnClickedAddWave()
{
    CKestruneDoc& doc = GetDocument();
    std::vector<QString> taken;
    for (const std::u16string& n : doc.GetSeedWaveNames()) taken.push_back(ToQString(n));
    // A cancelled dialog returns before the document or the controls are changed.
    if (m_panel.AskNewWaveName(taken, ToQString(kNewWavePrefix)) != QDialog::Accepted) return;
    const std::u16string name = ToU16(m_panel.m_dlgAddWave->GetWaveName());
    m_panel.EnableControls(1, &m_bWaveEnabled);
    // Starts with one sample of 0.0 rather than none; CanPaintWave refuses a waveform without
    // samples.
    torva::AddRegisteredWave(doc, name, torva::kNewWaveTimeStep, {0.0});
    ShowAddedWave(name);
}

void CFrmOrigSeismicWave::OnBnClickedReadWaveCsv()
{
    std::u16string name;
    double timeStep = 0.0;
    std::vector<double> samples;
    if (!ImportWaveCsv(name, timeStep, samples, this)) return;
    CKestruneDoc& doc = GetDocument();
    m_panel.EnableControls(1, &m_bWaveEnabled);
    // The name from the import may already be taken. It is settled before registering, because
    // waveforms are looked up by name everywhere on this page.
    name = torva::FreeWaveName(doc.GetSeedWaveNames(), name);
    // The samples are moved out and must not be used afterwards; ShowAddedWave needs only the
    // name.
    torva::AddRegisteredWave(doc, name, timeStep, std::move(samples));
    ShowAddedWave(name);
}

void CFrmOrigSeismicWave::OnBnClickedDeleteWave()
{
    if (m_bWaveEnabled != 1) return;
    CKestruneDoc& doc = GetDocument();
    const std::u16string name = GetSelectedWaveName();
    // Both questions are handed in as callbacks, so the page changes nothing of its own until the
    // deletion has gone through.
    const bool deleted = torva::DeleteRegisteredWave(doc, name, torva::AskWarningYesNo, [](const std::u16string& n) {
        return ConfirmDeleteWave(n) == torva::MessageAnswer::Yes;
    });
    if (!deleted) return;
    // The deleted name came from the current item, so the current index still points at it.
    m_comboWave->removeItem(m_comboWave->currentIndex());
    m_comboWave->setCurrentIndex(0);
    if (doc.m_listWaves.GetCount() > 0) {
        // setCurrentIndex does not emit activated, so the handler is called directly to make the
        // first waveform current and show it.
        OnCbnSelchangeWaveList();
    } else {
        m_strWaveName.clear();
        // The combo is editable, so its text is cleared explicitly along with the last item.
        m_comboWave->setEditText(QString());
        m_panel.ClearGrid(&m_bWaveEnabled);
        m_panel.Refresh();
    }
}

void CFrmOrigSeismicWave::OnCbnSelchangeWaveList()
{
    const std::u16string name = GetSelectedWaveName();
    if (name.empty() && m_comboWave->count() == 0) return;
    CKestruneDoc& doc = GetDocument();
    // Must follow the selection. If A stayed here after B was picked, leaving the combo would look
    // like a rename of A to B.
    m_strWaveName = name;
    doc.Edit([&] { doc.m_listWaves.SetCurrent(name); });
    ShowWave(name);
    m_panel.Refresh();
}

bool CFrmOrigSeismicWave::OnCbnKillfocusWaveList()
{
    const std::u16string text = ToU16(m_comboWave->currentText());
    // Returns true when there is nothing to store: the text is unchanged, or no waveform is
    // enabled.
    if (text == m_strWaveName || m_bWaveEnabled != 1) return true;
    CKestruneDoc& doc = GetDocument();
    const int index = doc.m_listWaves.IndexOf(m_strWaveName);
    const torva::RenameResult result = torva::RenameRegisteredWave(doc, index, text);
    // These two results are refusals: the accepted name is shown again, the focus returns to the
    // combo, and m_strWaveName stays as it was. Any other result goes on to the combo update
    // below.
    if (result == torva::RenameResult::Empty || result == torva::RenameResult::Taken) {
        const char16_t* message =
            result == torva::RenameResult::Empty ? u"波形名の入力エラーです。" : torva::kTakenWaveName;
        torva::MessageBox(ToQString(message), torva::MessageIcon::Warning);
        m_comboWave->setEditText(ToQString(m_strWaveName));
        m_comboWave->setFocus();
        m_comboWave->lineEdit()->selectAll();  // the next keys replace the name shown again
        return false;
    }
    // The index was found in the document's list and is used for the combo, which works only while
    // both have the same order.
    m_comboWave->setItemText(index, ToQString(text));
    m_comboWave->setCurrentIndex(index);
    m_strWaveName = text;
    return true;
}

void CFrmOrigSeismicWave::OnGridEditMode(int, int, short, bool)
{
    // The questions come when the typed sample is committed (StoreTypedSample), once the grid has
    // taken it as a number: a text it refuses, or an edit left with Escape, clears nothing.
    GetDocument().SetModifiedFlag(true);
}
