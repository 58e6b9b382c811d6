// Kernel for processors with AVX: four-lane vectors. Only this file is compiled for AVX;
// it is called only when the processor reports AVX.
#include <cstddef>
#include <cstdint>

#include "core/detail/OscillatorCoefficients.h"

#if defined(__x86_64__) || defined(__i386__)

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx")
#endif

#define TORVA_LANES 4
#define TORVA_VECTORS 2
#define TORVA_KERNEL_FN PeakResponseAvx
#include "core/detail/ResponseKernelImpl.inc"

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace torva::detail {
ResponseKernel ResponseKernelAvx()
{
    static_assert(kBlock <= kMaxKernelBlock);
    return {"avx", kBlock, &PeakResponseAvx};
}
} // namespace torva::detail

#endif
