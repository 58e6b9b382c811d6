#pragma once
// The graph panel that every graph page embeds by value. It is no window of its own: it points at
// the page's graph area, copy and settings buttons, holds one painter of each kind, the settings in
// force and the time history to draw, and draws into the page's painter. The page's paintEvent
// fills in the data and calls one draw operation with a QPainter on the page (m_pOwner); the graph
// area widget (m_pGraphWnd) only marks the place and must not paint a background of its own.
#include <QPoint>
#include <QRect>

#include <functional>
#include <vector>

#include "document/GraphSettings.h"
#include "document/Types.h"
#include "shell/CurveData.h"
#include "shell/GraphPainters.h"

class CExpButton;
class CSpread7;
class QPainter;
class QWidget;

class CGraphPanel {
public:
    CGraphPanel();
    virtual ~CGraphPanel() = default;
    CGraphPanel(const CGraphPanel&) = delete;
    CGraphPanel& operator=(const CGraphPanel&) = delete;

    // Set by the page once.
    QWidget* m_pOwner = nullptr;
    CExpButton* m_pCopyButton = nullptr;
    CExpButton* m_pSettingsButton = nullptr;
    QWidget* m_pGraphWnd = nullptr;
    // The page's exchange of its control data, run first by Refresh (may stay empty).
    std::function<void()> m_exchangeData;

    // The settings for the next drawing; the page copies its holder in before drawing.
    GraphSettings m_settings;
    // The graph area in the owner's coordinates, refreshed at every drawing.
    QRect m_rcGraph;
    CDrawTimeAccGal m_drawTime;
    CDrawFreqAccSpec m_drawSpectrum;  // the page writes the spectrum for DrawSpectrum into its arrays
    CDrawFourier m_drawFourier;
    // The time history for DrawWave (+infinity marks a blank sample) and its time step.
    std::vector<double> m_samples;
    double m_dTimeStep = 0.0;

    const int m_nMarginTop = 28;
    const int m_nMarginBottom = 32;
    const int m_nMarginLeft = 44;
    const int m_nMarginRight = 16;

    // Picture button (style 7) with the tool-tip "グラフの画像コピー".
    void InitCopyButton(CExpButton* button);
    // Picture button (style 7) with the tool-tip "描画設定".
    void InitSettingsButton(CExpButton* button);
    // Exchanges the page's data, then repaints the graph area at once.
    void Refresh();
    // True when the copy button is enabled and the point (screen coordinates) lies on the graph area.
    bool HitTestGraph(QPoint screen) const;
    // The graph area as a picture on the clipboard: 4 pixels narrower and 8 lower than the area,
    // taken from 2 pixels right and 4 below its corner.
    void CopyToClipboard();
    // Takes the graph area, clips to it and paints it in the colour.
    void FillBackground(QPainter& dc, COLORREF colour);

    // The time history (kind 0) or its Fourier spectrum (any other kind) of m_samples.
    void DrawWave(int kind, QPainter& dc);
    // The response spectrum held by m_drawSpectrum.
    void DrawSpectrum(QPainter& dc);
    // Several response spectra on common axes.
    void DrawSpectrumSeries(QPainter& dc, const std::vector<CurveData>& curves);
    // Several time histories (0), response spectra (1) or Fourier spectra (2) on common axes.
    void DrawSeries(int kind, QPainter& dc, const std::vector<CurveData>& curves);
    // Colour dialog (over the owner) on the back colour of the grid's cell (column, row), the
    // legend cell (1, 1) unless told; on OK the cell takes the colour, store (when given) keeps it,
    // the graph is redrawn and true returned.
    bool ChooseCellColor(CSpread7& grid, int column = 1, int row = 1,
                         const std::function<void(COLORREF)>& store = {});
    void SetGraphSettings(GraphSettings settings);

private:
    // Hands the painter the painter, settings, graph rectangle and margins.
    void PreparePainter(CDrawTimeAccGal& painter, QPainter& dc);
};
