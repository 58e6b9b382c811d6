/*
 * Builds a page's graph block from dialog-unit constants and hands the widgets back in one struct.
 * The page is the Qt parent of them all, so the returned pointers stay valid only while the page
 * keeps the widgets.
 */
#include "pages/waves_spectra/GraphKindControls.h"

#include <QLabel>
#include <QRadioButton>

#include "shell/DialogUnits.h"
#include "shell/ExpButton.h"
#include "shell/UiServices.h"

namespace torva {
namespace {

const char16_t* const kKindNames[3] = {u"時間－加速度", u"周期－加速度応答スペクトル", u"フーリエスペクトル"};
// Offsets from `left`, paired by index with the widths below: button 0 ends at 70 and button 1
// starts at 74, button 1 ends at 198 and button 2 starts at 202.
constexpr int kKindOffsets[3] = {0, 74, 202};
constexpr int kKindWidths[3] = {70, 124, 90};
constexpr int kGraphRight = 658;
constexpr int kGraphBottom = 412;

}  // namespace

GraphKindControls CreateGraphKindControls(QWidget* page, int left, int radioTop, int captionTop,
                                          std::function<void(int)> onKind)
{
    GraphKindControls c;
    for (int k = 0; k < 3; ++k) {
        c.radioKind[k] = new QRadioButton(ToQString(kKindNames[k]), page);
        c.radioKind[k]->setGeometry(DluRect(left + kKindOffsets[k], radioTop, kKindWidths[k], 12));
        // Each button's lambda holds its own copy of `onKind`. With `page` as context object, Qt
        // drops the connection when the page is destroyed.
        QObject::connect(c.radioKind[k], &QRadioButton::clicked, page, [onKind, k] { onKind(k); });
    }
    // Selecting kind 0 here does not call `onKind`, because `clicked` is not emitted by
    // setChecked.
    c.radioKind[0]->setChecked(true);
    c.caption = new QLabel(QStringLiteral("グラフ（時間－加速度）"), page);
    c.caption->setGeometry(DluRect(left, captionTop, 220, 10));
    c.copy = new CExpButton(page);
    c.copy->setGeometry(DluRect(kGraphRight - 36, captionTop - 4, 16, 15));
    c.settings = new CExpButton(page);
    c.settings->setGeometry(DluRect(kGraphRight - 16, captionTop - 4, 16, 15));
    const int areaTop = captionTop + 14;
    c.area = new QWidget(page);
    // The height shrinks as the caption moves down: captionTop 40 gives areaTop 54 and a height of
    // 358.
    c.area->setGeometry(DluRect(left, areaTop, kGraphRight - left, kGraphBottom - areaTop));
    // Mouse events over the area go to the widget beneath it, the page.
    c.area->setAttribute(Qt::WA_TransparentForMouseEvents);
    return c;
}

}  // namespace torva
