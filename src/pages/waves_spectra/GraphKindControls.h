#pragma once
// The graph block the waveform and result pages share: the three graph-kind radio buttons, the
// graph caption, the copy and settings buttons and the graph area below them.
#include <functional>

class CExpButton;
class QLabel;
class QRadioButton;
class QWidget;

namespace torva {

struct GraphKindControls {
    QRadioButton* radioKind[3] = {nullptr, nullptr, nullptr};
    QLabel* caption = nullptr;
    CExpButton* copy = nullptr;
    CExpButton* settings = nullptr;
    QWidget* area = nullptr;
};

// Creates the block on `page` in dialog units: the radio row at `radioTop`, the caption at
// `captionTop`, the buttons beside the caption and the area from below it down to the page's
// graph bottom, all from `left` to the page's graph right edge. `onKind` gets the clicked kind.
GraphKindControls CreateGraphKindControls(QWidget* page, int left, int radioTop, int captionTop,
                                          std::function<void(int)> onKind);

}  // namespace torva
