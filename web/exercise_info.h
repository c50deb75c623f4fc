// What a package for a learning platform needs to know of an exercise or a
// text, read by the programs' own readers: the title the platform shows,
// the recordings an exercise looks for beside it (in the order the program
// looks for them) and the percentage that passes. As JSON, for the page's
// "Exporter pour la plateforme" and for scripts/web.sh scorm.
#pragma once

#include <filesystem>
#include <string>

#include "console/cp437.h"
#include "console/json.h"
#include "console/text_file.h"
#include "lisorama/frame/document_file.h"
#include "soniverb/exercise_file.h"
#include "soniverb/lesson.h"
#include "soniverb/recording_names.h"

namespace webinfo {

// {"title":"...","mastery":80,"recordings":["dictee.ogg",...]} for an
// exercise (mastery -1 when the header sets none); {"problem":"..."} (one
// French line) when the file is not one.
inline std::string exercise_info(const std::string& path) {
    con::TextOptions options;
    options.max_lines = soniverb::kExerciseLineLimit;
    const con::TextRead text = con::read_text_file(path, options);
    const std::string name = con::base_name(path);
    if (!text.ok() && text.failure != con::TextFailure::empty)
        return "{\"problem\":" + con::json_string(con::failure_message(text, name)) + "}";
    soniverb::ExerciseProblem problem;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const auto ex =
        soniverb::parse_exercise(text.lines, folder.empty() ? "." : folder, name, problem);
    if (!ex) {
        std::string why = "« " + name + " »";
        if (problem.line > 0) why += ", ligne " + std::to_string(problem.line);
        return "{\"problem\":" + con::json_string(why + " : " + problem.message + ".") + "}";
    }
    std::string json = "{\"title\":" + con::json_string(con::utf8_from_cp437(ex->title)) +
                       ",\"mastery\":" + std::to_string(ex->mastery) + ",\"recordings\":[";
    bool first = true;
    for (const std::string& recording : soniverb::recording_names(path)) {
        if (!first) json += ",";
        first = false;
        json += con::json_string(recording);
    }
    return json + "]}";
}

// {"title":"..."} for a text lisorama reads (its file's name without the
// extension), or {"problem":"..."} when lisorama would refuse it.
inline std::string text_info(const std::string& path) {
    const std::string name = con::base_name(path);
    const con::Outcome<lisorama::OpenedDocument> load =
        lisorama::load_document_file(path, "", name);
    if (!load) return "{\"problem\":" + con::json_string(load.message()) + "}";
    std::string title = name;
    const std::size_t dot = title.rfind('.');
    if (dot != std::string::npos && dot > 0) title.resize(dot);
    return "{\"title\":" + con::json_string(title) + "}";
}

}  // namespace webinfo
