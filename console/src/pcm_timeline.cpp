/*
 * Works out from the clock how many queued samples have been played by a given time, hands those
 * to heard_ in order and drops them. Queueing, counting and clearing first bring the timeline up
 * to now, so that played samples are reported before the queue changes.
 */
#include "console/pcm_timeline.h"

#include <cmath>
#include <vector>

#include "console/recording.h"

namespace con {

void PcmTimeline::hear(std::size_t count) {
    if (count > pending_.size()) count = pending_.size();
    if (count == 0) return;
    if (heard_) {
        std::vector<std::int16_t> out(pending_.begin(),
                                      pending_.begin() + static_cast<std::ptrdiff_t>(count));
        heard_(out.data(), out.size());
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
}

void PcmTimeline::advance(double now) {
    if (pending_.empty()) {
        since_ = now;
        owed_ = 0;
        return;
    }
    const double due = (now - since_) * kPcmRate + owed_;
    // Below one whole sample since_ stays as it is, so that frequent short steps still add up.
    if (due < 1) return;
    const double whole = std::floor(due);
    owed_ = due - whole;
    since_ = now;
    const auto count = static_cast<std::size_t>(whole);
    if (count >= pending_.size()) owed_ = 0;
    hear(count);
}

void PcmTimeline::queue(const std::int16_t* samples, std::size_t count, double now) {
    advance(now);
    if (pending_.empty()) {
        since_ = now;
        owed_ = 0;
    }
    pending_.insert(pending_.end(), samples, samples + count);
}

std::size_t PcmTimeline::queued(double now) {
    advance(now);
    return pending_.size();
}

void PcmTimeline::clear(double now) {
    advance(now);
    pending_.clear();
    owed_ = 0;
}

void PcmTimeline::finish() {
    // Hands over the whole remainder at once, whatever the clock says.
    hear(pending_.size());
}

}  // namespace con
