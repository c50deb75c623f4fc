// For scripts/web.sh scorm, run by node on the machine's files: what a
// learning platform's package of a file needs (web/exercise_info.h), with
// the program it is for, as one line of JSON.
//
//   node package_info.js soniverb|lisorama|auto FILE
//
// auto: an exercise (soniverb) when the file is a lyrics file (.lrc), has
// an exercise's header (a title, a mode, a pass mark...) or one of the
// recordings the program looks for is beside it; a text (lisorama)
// otherwise.
#include <cstdio>
#include <filesystem>
#include <string>

#include "web/exercise_info.h"

namespace {

bool lyrics_file(const std::string& path) {
    std::string end = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    for (char& ch : end) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    return end == ".lrc";
}

bool recording_beside(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(path).parent_path();
    for (const std::string& name : soniverb::recording_names(path)) {
        std::error_code ec;
        if (fs::is_regular_file(folder / name, ec)) return true;
    }
    return false;
}

// The file reads as an exercise with a header of its own.
bool exercise_header(const std::string& path) {
    con::TextOptions options;
    options.max_lines = soniverb::kExerciseLineLimit;
    const con::TextRead text = con::read_text_file(path, options);
    if (!text.ok()) return false;
    soniverb::ExerciseProblem problem;
    const std::filesystem::path file(path);
    const auto ex = soniverb::parse_exercise(text.lines, ".", file.filename().string(), problem);
    return ex && (ex->audio_given || ex->test_mode || ex->mastery >= 0 ||
                  ex->tries != soniverb::Exercise{}.tries || !ex->results_name.empty() ||
                  !ex->intro_lines.empty() || ex->title != con::cp437(file.stem().string()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: package_info soniverb|lisorama|auto FILE\n", stderr);
        return 2;
    }
    std::string program = argv[1];
    const std::string path = argv[2];
    if (program == "auto")
        program = lyrics_file(path) || exercise_header(path) || recording_beside(path) ? "soniverb"
                                                                                       : "lisorama";
    if (program != "soniverb" && program != "lisorama") {
        std::fputs("usage: package_info soniverb|lisorama|auto FILE\n", stderr);
        return 2;
    }
    std::string json =
        program == "soniverb" ? webinfo::exercise_info(path) : webinfo::text_info(path);
    json.insert(1, "\"program\":\"" + program + "\",");
    std::puts(json.c_str());
    return 0;
}
