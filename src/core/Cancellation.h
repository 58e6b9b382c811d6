#pragma once
// A request to stop long work early. The user-interface thread sets it (the progress dialog's
// キャンセル button); the work polls it between its pieces and returns without a result. Work
// that is given no flag (nullptr) runs to its end.
#include <atomic>

namespace torva {

class CancelFlag {
public:
    void Request() { m_requested.store(true, std::memory_order_relaxed); }
    bool IsRequested() const { return m_requested.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_requested{false};
};

// True when a flag is given and set.
inline bool IsCancelled(const CancelFlag* flag)
{
    return flag != nullptr && flag->IsRequested();
}

}  // namespace torva
