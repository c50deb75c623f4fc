// What may hang (a FIFO opened for reading, a device nobody reads), run on
// a thread of its own: whether it came back within a minute (a hang, not a
// speed, is what is looked for). A thread that hangs is left behind, so the
// test goes on to report it, and the test run's own time limit ends it.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace testsupport {

template <class F>
bool comes_back(F f) {
    auto done = std::make_shared<std::promise<void>>();
    auto came_back = done->get_future();
    std::thread([f = std::move(f), done]() mutable {
        f();
        done->set_value();
    }).detach();
    return came_back.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
}

}  // namespace testsupport
