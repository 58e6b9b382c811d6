#pragma once
// Shared pieces of the waveform page tests: waveform CSV files in a temporary folder, a page with
// the El Centro record (coretest::LoadElCentroGal), and PNG pictures of a page.
#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/CoreTestData.h"
#include "support/WidgetPicture.h"
#include "document/TextConversion.h"

namespace wavepage_test {

// Writes the bytes to a file in the folder and gives its path.
inline QString WriteFile(const QTemporaryDir& dir, const QString& fileName, const std::string& bytes)
{
    const QString path = dir.filePath(fileName);
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << bytes;
    return path;
}

// A waveform CSV file of the name (UTF-16, written in code page 932), time step and samples.
inline std::string WaveCsv(const std::u16string& name, double dt, const std::vector<double>& samples)
{
    std::ostringstream out;
    out << *torva::Utf16ToCp932(name) << "," << dt << ",1\r\n";
    for (std::size_t i = 0; i < samples.size(); ++i) out << i * dt << "," << samples[i] << "\r\n";
    return out.str();
}

// Renders the widget into a PNG in the build folder; gives the path.
inline QString SavePicture(QWidget& widget, const QString& fileName)
{
    return testsupport::SaveWidgetPicture(widget, fileName);
}

// Registers the El Centro N-S record (0.02 s) under the name; false when the test data are missing.
template <class Doc> bool AddElCentro(Doc& doc, const std::u16string& name)
{
    const std::vector<double> record = coretest::LoadElCentroGal();
    if (record.empty()) return false;
    doc.m_listWaves.Add(name);
    doc.m_listWaves.SetTimeStep(name, coretest::kElCentroDt);
    doc.m_listWaves.SetSamples(name, record);
    return true;
}

}  // namespace wavepage_test
