/*
 * Works out by name which files belong together: an exercise is read to learn which recordings it
 * could play, and those names then help sort a group of opened files into roles. The sorting goes
 * in passes over one list of roles, and names claimed by an exercise are settled before extensions
 * are looked at.
 */
#include "soniverb/recording_names.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "console/text_file.h"
#include "soniverb/exercise_file.h"
#include "soniverb/lesson.h"

namespace soniverb {

namespace {

// Folds A to Z only; the bytes of accented UTF-8 letters pass unchanged, so "É" and "é" still
// differ.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_letters(std::string_view a, std::string_view b) {
    // The sizes come first because this form of std::equal reads b for as long as a lasts, and
    // would run past the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

bool ends_with(std::string_view name, std::string_view extension) {
    // Strictly longer, so a name that is nothing but ".txt" does not count, and the subtraction
    // cannot wrap below zero.
    return name.size() > extension.size() &&
           same_letters(name.substr(name.size() - extension.size()), extension);
}

bool exercise_name(std::string_view name) {
    return ends_with(name, ".txt") || ends_with(name, ".lrc");
}

bool sound_name(std::string_view name) {
    return std::any_of(std::begin(kRecordingExtensions), std::end(kRecordingExtensions),
                       [&](const char* ext) { return ends_with(name, ext); });
}

}  // namespace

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
    // stem() drops the last extension only: "a.1.txt" gives "a.1" followed by each sound
    // extension.
    for (const char* ext : kRecordingExtensions) names.push_back(path.stem().string() + ext);
    return names;
}

std::vector<OpenedRole> opened_file_roles(const std::string& folder,
                                          const std::vector<std::string>& names) {
    std::vector<OpenedRole> roles(names.size(), OpenedRole::other);
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!exercise_name(names[i])) continue;
        // Roles are not consulted in this pass, so the order of the names does not matter. If
        // "a.txt" names "b.txt" in its header, "b.txt" becomes a recording and the next pass
        // leaves it so. An exercise naming itself is not marked.
        for (const std::string& wanted : recording_names(prefix + names[i])) {
            for (std::size_t j = 0; j < names.size(); ++j)
                if (j != i && same_letters(wanted, names[j])) roles[j] = OpenedRole::recording;
        }
    }
    bool any_exercise = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (roles[i] != OpenedRole::other) continue;
        if (sound_name(names[i]))
            roles[i] = OpenedRole::recording;
        else if (exercise_name(names[i])) {
            roles[i] = OpenedRole::exercise;
            any_exercise = true;
        }
    }
    // "notes.pdf" opened alone becomes an exercise here, but beside an exercise "a.txt" it stays
    // other.
    if (!any_exercise)
        for (OpenedRole& role : roles)
            if (role == OpenedRole::other) role = OpenedRole::exercise;
    return roles;
}

}  // namespace soniverb
