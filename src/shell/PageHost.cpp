/*
 * Holds one shared host pointer without owning it; SetPageHost swaps it.
 */
#include "shell/PageHost.h"

namespace torva {
namespace {
IPageHost* g_host = nullptr;
}

IPageHost* PageHost() { return g_host; }

IPageHost* SetPageHost(IPageHost* host)
{
    IPageHost* previous = g_host;
    g_host = host;
    return previous;
}

}  // namespace torva
