// The arithmetic of the analysis activities' figures.
#pragma once

namespace lisorama::figures {

// The integer part of a / b for counts, 0 when b is 0.
inline int whole_ratio(long long a, long long b) {
    return b == 0 ? 0 : static_cast<int>(a / b);
}

}  // namespace lisorama::figures
