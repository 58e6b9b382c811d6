#pragma once
// A process-wide pool of worker threads, one per processor beside the calling thread, for
// computations that split into independent tasks. Several threads may call Run at once; each call
// returns when all of its own tasks have run. The calling thread works on its tasks too.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace torva::detail {

class ThreadPool {
public:
    static ThreadPool& Instance();

    // Runs task(0) .. task(count-1), spread over the pool and the calling thread. The tasks must
    // not throw.
    void Run(std::size_t count, const std::function<void(std::size_t)>& task);

    // Threads that work on one call: the workers and the caller.
    std::size_t Concurrency() const { return m_threads.size() + 1; }

    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

private:
    struct Job {
        const std::function<void(std::size_t)>* task;
        std::size_t count;
        std::size_t next = 0;
        std::size_t done = 0;
    };

    explicit ThreadPool(std::size_t workers);
    void WorkerLoop();

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_finished;
    std::deque<Job*> m_jobs; // jobs with tasks not yet taken, oldest first
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace torva::detail
