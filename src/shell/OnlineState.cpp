/*
 * Holds the announcer as a function-local static, created on first use, and emits its signal.
 */
#include "shell/OnlineState.h"

namespace torva {

OnlineState& OnlineStateAnnouncer()
{
    static OnlineState announcer;
    return announcer;
}

void AnnounceOnlineState(bool online) { emit OnlineStateAnnouncer().Changed(online); }

}  // namespace torva
