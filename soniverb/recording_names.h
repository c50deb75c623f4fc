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

// What each of several files opened together (dropped on the web page, or
// chosen at once) is to the program. They lie in one folder, named as given.
enum class OpenedRole { exercise, recording, other };

// A file an exercise among them would play (its header's recording, or its
// own name with a sound extension; the case of the letters aside) is a
// recording; so is a file with a sound extension. The ".txt" and ".lrc"
// files left are the exercises. When there is none, every file that is not
// a recording is taken for one, so that opening it says what it is.
std::vector<OpenedRole> opened_file_roles(const std::string& folder,
                                          const std::vector<std::string>& names);

}  // namespace soniverb
