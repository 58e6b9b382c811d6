#pragma once
// After every adjustment result was discarded (the adjustment settings command), the pages that
// show results drop them at once: the adjusted curves leave the graphs, the outputs of the adjusted
// waveform are disabled and the seed grid of the adjustment page shows the seeds' own spectra.
namespace torva {

class IPageHost;

void ShowDiscardedAdjustments(IPageHost& host);

}  // namespace torva
