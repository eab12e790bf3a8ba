#include "platform/BandScheduler.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace korvel {

namespace {

struct Job {
    const std::function<void(int)>* body = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    int finished = 0; // guarded by the pool's mutex
};

// Plain standard threads rather than Qt's global pool: nothing else queues
// work here, so a band never waits behind unrelated tasks, and the thread
// sanitizer sees every hand-over.
class Pool {
public:
    Pool()
    {
        const int workers = std::max(1, int(std::thread::hardware_concurrency())) - 1;
        for (int i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { work(); });
    }

    ~Pool()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    int threadCount() const { return int(m_threads.size()) + 1; }

    void run(int count, const std::function<void(int)>& body)
    {
        if (count <= 0)
            return;
        if (count == 1 || m_threads.empty()) {
            for (int i = 0; i < count; ++i)
                body(i);
            return;
        }
        Job job;
        job.body = &body;
        job.count = count;
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(&job);
        }
        m_wake.notify_all();
        for (int i = job.next.fetch_add(1); i < count; i = job.next.fetch_add(1)) {
            body(i);
            std::lock_guard lock(m_mutex);
            ++job.finished;
        }
        std::unique_lock lock(m_mutex);
        if (const auto it = std::find(m_jobs.begin(), m_jobs.end(), &job); it != m_jobs.end())
            m_jobs.erase(it);
        m_done.wait(lock, [&] { return job.finished == count; });
    }

private:
    void work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            Job* job = m_jobs.front();
            const int i = job->next.fetch_add(1);
            if (i >= job->count) {
                // Every call is taken: the job leaves the queue; its caller
                // waits for those still running.
                m_jobs.pop_front();
                continue;
            }
            lock.unlock();
            (*job->body)(i);
            lock.lock();
            if (++job->finished == job->count)
                m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Job*> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

} // namespace

void BandScheduler::run(int count, const std::function<void(int)>& body)
{
    pool().run(count, body);
}

int BandScheduler::threadCount()
{
    return pool().threadCount();
}

} // namespace korvel
