/*
 * Checks that a worker runs its jobs in order on a single other thread, passes results and
 * exceptions through futures, and finishes its queue before it is destroyed.
 */
#include "engine/core/WorkerThread.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(WorkerThreadTest, RunsJobsInOrderOnItsOwnThreadAndHandsBackResultsAndErrors) {
    WorkerThread worker;
    std::vector<int> order;
    std::vector<std::future<std::thread::id>> ran;
    for (int job = 0; job < 5; ++job) {
        ran.push_back(worker.Run([&order, job] {
            order.push_back(job);
            return std::this_thread::get_id();
        }));
    }
    std::future<int> failed = worker.Run([]() -> int { throw std::runtime_error("no"); });
    const std::thread::id first = ran.front().get();
    EXPECT_NE(first, std::this_thread::get_id());
    // Starts at 1 because get may be called only once on a future and the first was used above.
    for (std::size_t job = 1; job < ran.size(); ++job) EXPECT_EQ(ran[job].get(), first);
    EXPECT_THROW(failed.get(), std::runtime_error);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(WorkerThreadTest, JobsStillQueuedRunBeforeTheThreadEnds) {
    int done = 0;
    {
        WorkerThread worker;
        for (int job = 0; job < 100; ++job) worker.Run([&done] { ++done; });
    }
    // Reading the plain int needs no lock once the worker's destructor has waited for its thread.
    EXPECT_EQ(done, 100);
}

}  // namespace
}  // namespace engine
