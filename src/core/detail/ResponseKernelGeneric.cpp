// Portable kernel: two-lane vectors (SSE2 on x86-64), four of them per step.
#include <cstddef>
#include <cstdint>

#include "core/detail/OscillatorCoefficients.h"

#define TORVA_LANES 2
#define TORVA_VECTORS 4
#define TORVA_KERNEL_FN PeakResponseGeneric
#include "core/detail/ResponseKernelImpl.inc"

namespace torva::detail {
ResponseKernel ResponseKernelGeneric()
{
    static_assert(kBlock <= kMaxKernelBlock);
    return {"generic", kBlock, &PeakResponseGeneric};
}
} // namespace torva::detail
