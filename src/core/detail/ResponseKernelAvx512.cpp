// Kernel for processors with AVX-512: eight-lane vectors. Only this file is compiled for AVX-512;
// it is called only when the processor reports AVX-512F.
#include <cstddef>
#include <cstdint>

#include "core/detail/OscillatorCoefficients.h"

#if defined(__x86_64__) || defined(__i386__)

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif

#define TORVA_LANES 8
#define TORVA_VECTORS 2
#define TORVA_KERNEL_FN PeakResponseAvx512
#include "core/detail/ResponseKernelImpl.inc"

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace torva::detail {
ResponseKernel ResponseKernelAvx512()
{
    static_assert(kBlock <= kMaxKernelBlock);
    return {"avx512", kBlock, &PeakResponseAvx512};
}
} // namespace torva::detail

#endif
