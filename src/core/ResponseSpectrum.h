#pragma once
// Absolute acceleration response spectrum (5 % damping) of a waveform, evaluated on the
// frequency grid of the waveform's discrete Fourier transform.
#include <vector>

#include "core/Cancellation.h"

// Fills periods_out (descending, seconds) and values_out (gal) with N/2 points each:
// point i belongs to the frequency (i+1)/(N*dt) and the period N*dt/(i+1).
void CalcAccResponseSpectrum(const std::vector<double>& samples, std::vector<double>& periods_out,
                             std::vector<double>& values_out, double dt);
// The same, stopping early when `cancel` is raised: false, both outputs emptied.
bool CalcAccResponseSpectrum(const std::vector<double>& samples, std::vector<double>& periods_out,
                             std::vector<double>& values_out, double dt, const torva::CancelFlag* cancel);

// Fills values_out (resized to N/2) with the peak absolute response acceleration at the
// frequencies f0 + i*step, i = 0..N/2-1. With N/2 < 1 values_out is emptied.
// A NaN sample makes every value NaN. The frequencies are shared out over all processors; the result is bit for bit the result of
// the plain one-frequency-at-a-time recurrence (torva::detail::CalcResponseSpectrumSerial).
void CalcResponseSpectrumAtFrequencies(std::vector<double>& values_out, const std::vector<double>& samples,
                                       double f0, double step, double dt);
// The same, stopping within one block of frequencies once `cancel` is raised: false, values_out
// emptied. True with the full result otherwise.
bool CalcResponseSpectrumAtFrequencies(std::vector<double>& values_out, const std::vector<double>& samples,
                                       double f0, double step, double dt, const torva::CancelFlag* cancel);

namespace torva::detail {

// The same spectrum computed one frequency after another on the calling thread: the plain
// recurrence that the fast kernels are checked against.
void CalcResponseSpectrumSerial(std::vector<double>& values_out, const std::vector<double>& samples,
                                double f0, double step, double dt);

// The spectrum computed with one particular kernel (by its index in ResponseKernelNames()),
// spread over the thread pool like CalcResponseSpectrumAtFrequencies. Used by the tests to check
// every kernel this processor can run.
void CalcResponseSpectrumWithKernel(std::size_t kernel, std::vector<double>& values_out,
                                    const std::vector<double>& samples, double f0, double step, double dt);

// Names of the kernels this processor can run, best first; index 0 is the one in use.
std::vector<const char*> ResponseKernelNames();

} // namespace torva::detail
