// The recordings an exercise can use, by name, for whoever must bring them
// beside it before it opens (the web page fetches them): the one its header
// names, or those looked for beside it.
#pragma once

#include <string>
#include <vector>

namespace soniverb {

// The names (UTF-8, relative to the exercise's folder), in the order they
// are looked for: the header's "audio" alone when it names one, otherwise
// the exercise's own name with each sound extension. None when the file is
// not an exercise (opening it says why).
std::vector<std::string> recording_names(const std::string& exercise_path);

}  // namespace soniverb
