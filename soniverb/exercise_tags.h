// Time tags written into a teacher's exercise file: each text line gets its
// "[mm:ss.cc]" at its very start, in place of the tags it had; every other
// byte of the file (its header, remarks, characters and line ends) stays as
// it was. The old file is kept beside it as NAME.bak.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/outcome.h"

namespace soniverb {

// "[01:02.35]" for 62.35 seconds (to the nearest hundredth).
std::string time_tag(double seconds);

struct LineTag {
    int line = 0;  // the file's line, from 1 (CR LF, CR or LF end a line)
    double seconds = 0;
};

// The file's bytes with these lines tagged, and the lines in `drop` (time
// tags alone, which belonged to the old timing) taken out with their line
// ends. A failure (French, UTF-8) for a file whose characters take no ASCII
// tag (UTF-16).
con::Outcome<std::string> retagged_bytes(std::string_view bytes, const std::vector<LineTag>& tags,
                                         const std::vector<int>& drop);

// Writes the tagged exercise: the old bytes to NAME.bak, then the new ones in
// place of the file, each all or nothing, both held to the exercise's folder
// (ordinary files, no symbolic link leading out). A failure says in one
// French line what was not written; the exercise is then as it was.
con::Outcome<> write_tagged_exercise(const std::string& path, std::string_view old_bytes,
                                     std::string_view new_bytes);

// The name of the backup beside an exercise ("dictee.txt.bak").
std::string backup_name(const std::string& path);

}  // namespace soniverb
