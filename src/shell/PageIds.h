#pragma once
// The control ids of the sixteen work-step pages. The page switch addresses pages by these ids.
#include <array>

namespace torva::PageId {

inline constexpr int Field = 0xE901;
inline constexpr int FlowCheck = 0xE902;  // shows Flowchart3 once the work path is confirmed
inline constexpr int Flowchart1 = 0xE903;
inline constexpr int Flowchart2 = 0xE904;
inline constexpr int Flowchart3 = 0xE905;  // never switched to directly
inline constexpr int OrigSeismicWave = 0xE906;
inline constexpr int DamsiteWave = 0xE907;
inline constexpr int MakeSeismicWave1 = 0xE908;
inline constexpr int MakeSeismicWave2 = 0xE909;
inline constexpr int LowerSpectrum = 0xE90A;
inline constexpr int BaseSpectrum = 0xE90B;
inline constexpr int AdjustSeismicWave = 0xE90C;
inline constexpr int Visualization = 0xE90D;
inline constexpr int RespOrigSeismicWave = 0xE90E;
inline constexpr int RespAdjustSpectrum = 0xE90F;
inline constexpr int RespVisualization = 0xE910;

// The order in which the pages are created and set up.
inline constexpr std::array<int, 16> kCreationOrder = {
    Field,        FlowCheck,     Flowchart1,          Flowchart2,         OrigSeismicWave, DamsiteWave,
    MakeSeismicWave1, MakeSeismicWave2, LowerSpectrum, BaseSpectrum,    AdjustSeismicWave,
    Visualization, Flowchart3,   RespOrigSeismicWave, RespAdjustSpectrum, RespVisualization,
};

}  // namespace torva::PageId
