#pragma once
// The announcement of a change of the online flag: the application announces every change, and the
// pages whose controls follow the flag (the fault-data page's fetch button and offline notice) listen.
// The flag itself stays the host's (IPageHost::IsOnline); listeners read it from there.
#include <QObject>

namespace torva {

class OnlineState : public QObject {
    Q_OBJECT
signals:
    void Changed(bool online);
};

// The one announcer of the process.
OnlineState& OnlineStateAnnouncer();
// Announces that the online flag is now `online`.
void AnnounceOnlineState(bool online);

}  // namespace torva
