#include "core/detail/ThreadPool.h"

#include <algorithm>

namespace torva::detail {

ThreadPool& ThreadPool::Instance()
{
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

void ThreadPool::WorkerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty())
            return; // stopping
        Job* job = m_jobs.front();
        const std::size_t index = job->next++;
        if (job->next == job->count)
            m_jobs.pop_front();
        lock.unlock();
        (*job->task)(index);
        lock.lock();
        // The job lives on its caller's stack: it is not touched once its last task is counted.
        if (++job->done == job->count)
            m_finished.notify_all();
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
    Job job{&task, count};
    std::unique_lock lock(m_mutex);
    m_jobs.push_back(&job);
    m_work.notify_all();
    while (job.next < job.count) {
        const std::size_t index = job.next++;
        if (job.next == job.count)
            m_jobs.erase(std::find(m_jobs.begin(), m_jobs.end(), &job));
        lock.unlock();
        task(index);
        lock.lock();
        ++job.done;
    }
    m_finished.wait(lock, [&job] { return job.done == job.count; });
}

} // namespace torva::detail
