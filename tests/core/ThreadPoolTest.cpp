/*
 * Calls the one shared pool from six threads at the same time and counts in one atomic per task
 * how often each task ran.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/detail/ThreadPool.h"

namespace {

TEST(ThreadPool, EveryTaskRunsOnceForEveryCallerAtOnce)
{
    torva::detail::ThreadPool& pool = torva::detail::ThreadPool::Instance();
    constexpr int kCallers = 6;
    const std::size_t counts[kCallers] = {0, 1, 2, 17, 300, 1000};
    std::vector<std::vector<std::atomic<int>>> runs;
    for (std::size_t count : counts)
        runs.emplace_back(count);
    // Each caller repeats its call 20 times, so a lost task leaves less than 20 and a doubled one
    // more. The counters are read after all joins.
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            for (int repeat = 0; repeat < 20; ++repeat)
                pool.Run(counts[c], [&](std::size_t i) { runs[c][i].fetch_add(1); });
        });
    for (std::thread& t : callers)
        t.join();
    for (int c = 0; c < kCallers; ++c)
        for (std::size_t i = 0; i < counts[c]; ++i)
            ASSERT_EQ(runs[c][i].load(), 20) << "caller " << c << ", task " << i;
}

} // namespace
