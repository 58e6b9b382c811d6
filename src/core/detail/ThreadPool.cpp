/*
 * Spreads indexed tasks over long-lived worker threads. Run queues a job that lives on its own
 * stack, wakes the workers and claims tasks beside them through an atomic counter; it then
 * dequeues the job and waits until no worker uses it. The mutex guards the queue and the stop
 * flag, and the generation counter tells idle workers that a call was queued.
 */
#include "core/detail/ThreadPool.h"

#include <algorithm>
#include <chrono>

namespace torva::detail {

namespace {

// Threads that run out of work keep looking for this long before they sleep: waking a sleeping
// thread costs far more than a short task, and the calls of a fit follow each other closely.
constexpr auto kSpinTime = std::chrono::microseconds(500);
constexpr auto kPollTime = std::chrono::microseconds(50);

} // namespace

ThreadPool& ThreadPool::Instance()
{
    // The caller is the missing thread; a hardware_concurrency of 0 becomes 1, which gives no
    // workers instead of wrapping around.
    static ThreadPool pool(std::max(1u, std::thread::hardware_concurrency()) - 1);
    return pool;
}

ThreadPool::ThreadPool(std::size_t workers)
{
    m_threads.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i)
        m_threads.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_work.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void ThreadPool::RunTasks(Job& job)
{
    for (;;) {
        // Each index goes to exactly one thread; threads that find nothing left still push next
        // beyond count.
        const std::size_t index = job.next.fetch_add(1);
        if (index >= job.count)
            return;
        (*job.task)(index);
    }
}

ThreadPool::Job* ThreadPool::FindOpenJob() const
{
    for (Job* job : m_jobs)
        if (job->next.load() < job->count)
            return job;
    return nullptr;
}

void ThreadPool::WorkerLoop()
{
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock lock(m_mutex);
            for (;;) {
                job = FindOpenJob();
                if (job) {
                    // Counted under the lock while the job is queued, so Run, which dequeues under
                    // the same lock, cannot miss this worker and end the job's lifetime early.
                    job->users.fetch_add(1);
                    break;
                }
                if (m_stop)
                    return;
                // Read before unlocking: a call queued during the spin changes the generation, and
                // the wait below then returns at once.
                const std::size_t seen = m_generation.load();
                lock.unlock();
                const auto until = std::chrono::steady_clock::now() + kSpinTime;
                while (m_generation.load() == seen && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
                lock.lock();
                m_work.wait(lock, [&] { return m_stop || m_generation.load() != seen; });
            }
        }
        RunTasks(*job);
        job->users.fetch_sub(1); // the job may end from here on
    }
}

void ThreadPool::Run(std::size_t count, const std::function<void(std::size_t)>& task)
{
    if (count == 0)
        return;
    if (m_threads.empty() || count == 1) {
        for (std::size_t i = 0; i < count; ++i)
            task(i);
        return;
    }
    Job job;
    job.task = &task;
    job.count = count;
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(&job);
        m_generation.fetch_add(1);
    }
    m_work.notify_all();
    RunTasks(job);
    {
        std::lock_guard lock(m_mutex);
        // After this no worker can join, so users can only fall.
        m_jobs.erase(std::find(m_jobs.begin(), m_jobs.end(), &job));
    }
    // Every task is claimed; wait for the workers still running theirs.
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    while (job.users.load() != 0) {
        if (std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(kPollTime);
    }
}

} // namespace torva::detail
