#include "platform/BandScheduler.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace korvel {

namespace {

struct Job {
    const std::function<void(int)>* body = nullptr;
    int count = 0;
    // For work set aside: the thread whose waits make it.
    std::thread::id owner;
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
        takeCalls(job);
        std::unique_lock lock(m_mutex);
        leave(m_jobs, job);
        // Rather than wait for the workers still on its calls, the caller
        // makes what was set aside.
        while (job.finished != job.count && runOneAside(lock)) {
        }
        m_done.wait(lock, [&] { return job.finished == job.count; });
    }

    void setAside(Job& job)
    {
        if (m_threads.empty())
            return;
        job.owner = std::this_thread::get_id();
        std::lock_guard lock(m_mutex);
        m_aside.push_back(&job);
    }

    void finishAside(Job& job)
    {
        takeCalls(job);
        std::unique_lock lock(m_mutex);
        leave(m_aside, job);
        m_done.wait(lock, [&] { return job.finished == job.count; });
    }

private:
    void takeCalls(Job& job)
    {
        for (int i = job.next.fetch_add(1); i < job.count; i = job.next.fetch_add(1)) {
            (*job.body)(i);
            std::lock_guard lock(m_mutex);
            ++job.finished;
        }
    }

    static void leave(std::deque<Job*>& queue, Job& job)
    {
        if (const auto it = std::find(queue.begin(), queue.end(), &job); it != queue.end())
            queue.erase(it);
    }

    // Runs the next call of the first job in `queue` that has one left;
    // false when none has.
    bool runOne(std::deque<Job*>& queue, std::unique_lock<std::mutex>& lock)
    {
        while (!queue.empty()) {
            if (runCall(*queue.front(), lock))
                return true;
            // Every call is taken: the job leaves the queue; its caller
            // waits for those still running.
            queue.pop_front();
        }
        return false;
    }

    // Runs the next call of the first job this thread set aside that has
    // one left; false when none has.
    bool runOneAside(std::unique_lock<std::mutex>& lock)
    {
        const std::thread::id self = std::this_thread::get_id();
        for (Job* job : m_aside)
            if (job->owner == self && runCall(*job, lock))
                return true;
        return false;
    }

    // Runs the next call of `job`, without the lock; false when every call
    // is taken.
    bool runCall(Job& job, std::unique_lock<std::mutex>& lock)
    {
        const int i = job.next.fetch_add(1);
        if (i >= job.count)
            return false;
        lock.unlock();
        (*job.body)(i);
        lock.lock();
        if (++job.finished == job.count)
            m_done.notify_all();
        return true;
    }

    void work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            runOne(m_jobs, lock);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Job*> m_jobs;
    // Work set aside, each job for the waits of the thread that set it.
    std::deque<Job*> m_aside;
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

struct BandScheduler::Aside::State {
    std::function<void(int)> call;
    Job job;
    bool waited = false;
};

BandScheduler::Aside::Aside(int count, std::function<void(int)> call)
    : m_state(std::make_unique<State>())
{
    m_state->call = std::move(call);
    m_state->job.body = &m_state->call;
    m_state->job.count = std::max(0, count);
    pool().setAside(m_state->job);
}

BandScheduler::Aside::~Aside()
{
    wait();
}

void BandScheduler::Aside::wait()
{
    if (std::exchange(m_state->waited, true))
        return;
    pool().finishAside(m_state->job);
}

int BandScheduler::threadCount()
{
    return pool().threadCount();
}

} // namespace korvel
