// What the benchmarks share: the median of a set of runs, and dialog's own
// menu (the ncurses program a Debian machine already has) to compare with.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// dialog's menu of 16 entries filling the terminal, or nothing when dialog
// is not installed.
inline std::vector<std::string> dialog_menu() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::string found;
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::string candidate = dirs.substr(at, end - at) + "/dialog";
        if (access(candidate.c_str(), X_OK) == 0) {
            found = candidate;
            break;
        }
        at = end + 1;
    }
    if (found.empty()) return {};
    std::vector<std::string> argv = {found, "--menu", "Choisir une activité", "25", "80", "16"};
    for (int i = 1; i <= 16; ++i) {
        argv.push_back(std::to_string(i));
        argv.push_back("Activité numéro " + std::to_string(i));
    }
    return argv;
}

}  // namespace bench
