#pragma once
// A process-wide pool of worker threads, one per processor beside the calling thread, for
// computations that split into independent tasks. Several threads may call Run at once; each call
// returns when all of its own tasks have run. The calling thread works on its tasks too.
#include <atomic>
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
    // One call of Run. Tasks are claimed without the lock; a worker joins a job only under the lock
    // while the job is queued, and the caller returns once it has dequeued the job and no worker
    // is left on it.
    struct Job {
        const std::function<void(std::size_t)>* task = nullptr;
        std::size_t count = 0;
        std::atomic<std::size_t> next{0};  // next task to claim
        std::atomic<std::size_t> users{0}; // workers on this job
    };

    explicit ThreadPool(std::size_t workers);
    void WorkerLoop();
    static void RunTasks(Job& job);
    Job* FindOpenJob() const; // under the lock

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::deque<Job*> m_jobs;                  // running calls, oldest first
    std::atomic<std::size_t> m_generation{0}; // counts the calls queued so far
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace torva::detail
