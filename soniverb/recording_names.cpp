#include "soniverb/recording_names.h"

#include <filesystem>

#include "console/text_file.h"
#include "soniverb/exercise_file.h"
#include "soniverb/lesson.h"

namespace soniverb {

std::vector<std::string> recording_names(const std::string& exercise_path) {
    namespace fs = std::filesystem;
    con::TextOptions options;
    options.max_lines = kExerciseLineLimit;
    const con::TextRead text = con::read_text_file(exercise_path, options);
    if (!text.ok()) return {};
    const fs::path path(exercise_path);
    ExerciseProblem problem;
    const std::string folder = path.parent_path().string();
    const auto ex = parse_exercise(text.lines, folder.empty() ? "." : folder,
                                   path.filename().string(), problem);
    if (!ex) return {};
    if (ex->audio_given) return {ex->audio_name};
    std::vector<std::string> names;
    for (const char* ext : kRecordingExtensions) names.push_back(path.stem().string() + ext);
    return names;
}

}  // namespace soniverb
