#pragma once
// Shared pieces of the waveform page tests: waveform CSV files in a temporary folder, a page with
// the El Centro record (coretest::LoadElCentroGal), PNG pictures of a page and where such a
// picture shows a curve.
#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/CoreTestData.h"
#include "support/WidgetPicture.h"
#include "document/TextConversion.h"
#include "shell/GraphPainters.h"
#include "shell/UiServices.h"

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

// Where a picture shows a curve of one colour inside a graph's plot (picture coordinates).
struct CurveTrace {
    int columns = 0;  // plot columns with at least one pixel of the colour
    int firstColumn = -1, lastColumn = -1;
    int topRow = -1, bottomRow = -1;
};

inline CurveTrace TraceCurve(const QImage& picture, const GraphRect& plot, COLORREF colour)
{
    const QRgb rgb = torva::ToQColor(colour).rgb();
    CurveTrace t;
    for (int x = plot.left; x <= plot.right; ++x) {
        bool here = false;
        for (int y = plot.top; y <= plot.bottom; ++y) {
            if (!picture.valid(x, y) || picture.pixel(x, y) != rgb)
                continue;
            here = true;
            t.topRow = t.topRow < 0 ? y : std::min(t.topRow, y);
            t.bottomRow = std::max(t.bottomRow, y);
        }
        if (!here)
            continue;
        ++t.columns;
        if (t.firstColumn < 0)
            t.firstColumn = x;
        t.lastColumn = x;
    }
    return t;
}

// The response spectrum of `values` in the picture: from the shortest period it holds (inside the
// first quarter of the logarithmic axis) to the right end of the axis, its highest value on top.
inline void ExpectSpectrumCurve(const QImage& picture, const CDrawFreqAccSpec& spectrum, COLORREF colour,
                                const std::vector<double>& values)
{
    const CurveTrace spec = TraceCurve(picture, spectrum.m_rcPlot, colour);
    const int plotWidth = spectrum.m_rcPlot.right - spectrum.m_rcPlot.left;
    EXPECT_LT(spec.firstColumn, spectrum.m_rcPlot.left + plotWidth / 4);
    EXPECT_GE(spec.lastColumn, spectrum.m_rcPlot.right - 2);
    EXPECT_GE(spec.columns, (spec.lastColumn - spec.firstColumn + 1) * 9 / 10);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(spec.topRow, spectrum.YToPixel(*std::max_element(values.begin(), values.end())), 2);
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
