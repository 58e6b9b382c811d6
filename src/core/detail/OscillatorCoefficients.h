#pragma once
// Step coefficients of the damped single-degree-of-freedom oscillator
//   x'' + 2*h*w*x' + w^2*x = -a(t),  h = 0.05,
// with a(t) linear between samples. One step maps (x, v) at sample k-1 to sample k:
//   x' = a11*x + a12*v + p0*a[k] + p1*a[k-1]
//   v' = a21*x + a22*v + v0*a[k] + v1*a[k-1]
// and the absolute response acceleration is |k1*v' - w2*x'|.
#include <cstddef>

namespace torva::detail {

struct OscillatorCoefficients {
    double a11, a12, a21, a22;
    double p0, p1, v0, v1;
    double k1; // -2*h*w
    double w2; // w^2
};

// Coefficients for the frequency f (Hz) at the time step dt (s).
OscillatorCoefficients ComputeOscillatorCoefficients(double f, double dt);

// Peak response of `count` frequencies at once: coef[0..count-1] in, peak_out[0..count-1] out.
// samples a[0..n-1], n >= 1; the start state is x = 0, v = start_velocity.
using ResponseKernelFn = void (*)(const OscillatorCoefficients* coef, std::size_t count, const double* a,
                                  std::size_t n, double start_velocity, double* peak_out);

struct ResponseKernel {
    const char* name;
    std::size_t block; // frequencies per call that fill every lane (count may be smaller)
    ResponseKernelFn run;
};

// Largest block of any kernel.
inline constexpr std::size_t kMaxKernelBlock = 64;

ResponseKernel ResponseKernelGeneric();
#if defined(__x86_64__) || defined(__i386__)
ResponseKernel ResponseKernelAvx();
ResponseKernel ResponseKernelAvx512();
#endif

} // namespace torva::detail
