#pragma once
// Shared pieces of the adjustment and main-path result tests: a main-path project with the El Centro
// record and a short record as seeds and a design-like lower-limit spectrum as reference, and the
// class names of the modal dialogs that stood while some code ran.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

#include "document/KestruneDoc.h"
#include "support/CoreTestData.h"
#include "support/ReferenceTestData.h"

namespace adjust_test {

inline const std::u16string kElCentro = u"ElCentro NS";
inline const std::u16string kShort = u"短い記録";
inline const std::u16string kReference = u"設計用下限スペクトル";
inline const std::vector<double> kTargetPeriods{5.0, 3.0, 2.0, 1.0, 0.64, 0.3, 0.15, 0.1, 0.05};
inline const std::vector<double> kTargetValues{60, 110, 170, 330, 500, 500, 420, 330, 250};

// The main path with the seeds (spectra not computed) and the reference marked; not modified.
// False when the El Centro record is missing.
inline bool FillProject(CKestruneDoc& doc, bool withShort = true)
{
    const std::vector<double> record = coretest::LoadElCentroGal();
    if (record.empty())
        return false;
    doc.m_bDesignMode = true;
    doc.m_bPathConfirmed = true;
    doc.m_listWaves.Add(kElCentro);
    doc.m_listWaves.SetTimeStep(kElCentro, coretest::kElCentroDt);
    doc.m_listWaves.SetSamples(kElCentro, record);
    doc.m_listWaves.SetAdjustColor(kElCentro, 0x00A000);
    if (withShort) {
        doc.m_listWaves.Add(kShort);
        doc.m_listWaves.SetTimeStep(kShort, 0.01);
        doc.m_listWaves.SetSamples(kShort, reference_test::Record(150.0));
        doc.m_listWaves.SetAdjustColor(kShort, 0xC06000);
    }
    doc.m_listLowerSpectrum.Clear();
    doc.m_listLowerSpectrum.AddSpectrum(kReference, kTargetPeriods, kTargetValues);
    doc.m_listLowerSpectrum.SetActive(kReference, true);
    doc.m_listLowerSpectrum.SetActiveBaseSelected();
    doc.m_listLowerSpectrum.SetActiveSpectrumArea(1234.5);
    doc.m_strBaseSpectrumName = kReference;
    doc.SetModifiedFlag(false);
    return true;
}

// The class names of the modal dialogs that stood while `run` ran.
template <class Run>
std::set<std::string> ModalDialogsDuring(Run run)
{
    std::set<std::string> seen;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget())
            seen.insert(modal->metaObject()->className());
    });
    timer.start();
    run();
    timer.stop();
    return seen;
}

}  // namespace adjust_test
