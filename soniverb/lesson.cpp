/*
 * Opens a teacher's exercise into a Lesson and tells where its result goes. open_exercise reads
 * and parses the text, holds the files it names to the exercise's folder, loads the sound through
 * the codec, and fills the lesson at the very end. Playing takes a second step: ready_player needs
 * the recording open_exercise left in the lesson, and a platform. Failures come back as
 * con::Outcome with a French message ready to show.
 */
#include "soniverb/lesson.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "console/cp437.h"
#include "console/file_names.h"
#include "console/text_file.h"
#include "soniverb/exercise_tags.h"
#include "soniverb/results.h"

namespace soniverb {

// The first source that applies wins: the command line's file, then the exercise's own, then a
// default name in a test. With results_folder "out", an exercise's "/cours/notes.csv" becomes
// "out/notes.csv"; a file from the command line is not moved there.
std::string Lesson::results_path() const {
    if (!results_file.empty()) return results_file;
    if (exercise && !exercise->results.empty()) {
        if (results_folder.empty()) return exercise->results;
        return results_folder + "/" + con::base_name(exercise->results);
    }
    if (!test_mode()) return std::string();
    return results_folder.empty() ? std::string(kDefaultResultsFile)
                                  : results_folder + "/" + kDefaultResultsFile;
}

namespace {

// Where the files an exercise names really lead: inside its folder, an
// ordinary file (the recording must be there; the result file may be new),
// neither the exercise nor its recording for the result file. The names are
// then those resolved. A failure with the reason otherwise.
con::Outcome<> hold_to_folder(Exercise& ex, const std::string& folder, const std::string& path) {
    const auto refuse = [&](const char* key, const std::string& named, const char* why) {
        return con::Failure{"« " + ex.name + " » : " + key + " : « " + named + " » " + why + "."};
    };
    // The recording is settled before the result file, because the comparison further down needs
    // ex.audio in its resolved form.
    if (!ex.audio.empty()) {
        const con::PathInside at = con::path_inside_folder(folder, ex.audio_name);
        switch (at.verdict) {
            case con::InsideFolder::file:
                ex.audio = at.path;
                break;
            case con::InsideFolder::new_file:
                break;  // the recording's own "fichier introuvable"
            case con::InsideFolder::outside:
                return refuse("audio", ex.audio_name, "mène hors du dossier de l'exercice");
            case con::InsideFolder::not_file:
                return refuse("audio", ex.audio_name, "n'est pas un fichier ordinaire");
            case con::InsideFolder::unusable:
                return refuse("audio", ex.audio_name, "est inaccessible");
        }
    }
    if (!ex.results_name.empty()) {
        const con::PathInside at = con::path_inside_folder(folder, ex.results_name);
        switch (at.verdict) {
            case con::InsideFolder::file:
            case con::InsideFolder::new_file:
                break;
            case con::InsideFolder::outside:
                return refuse("résultats", ex.results_name, "mène hors du dossier de l'exercice");
            case con::InsideFolder::not_file:
                return refuse("résultats", ex.results_name, "n'est pas un fichier ordinaire");
            case con::InsideFolder::unusable:
                return refuse("résultats", ex.results_name, "est inaccessible");
        }
        // at.path is resolved, so the exercise's path must be too before they are compared; a link
        // or a "./" would otherwise hide that both are one file. If realpath fails, the path as
        // given is compared. The buffer realpath allocates is released here.
        std::string own = path;
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            own = real;
            std::free(real);
        }
        if (at.path == own) return refuse("résultats", ex.results_name, "est l'exercice lui-même");
        if (!ex.audio.empty() && at.path == ex.audio)
            return refuse("résultats", ex.results_name, "est son enregistrement");
        ex.results = at.path;
    }
    return {};
}

// Changes the bytes A to Z and nothing else, so UTF-8 text stays intact: "ZOO.ogg" becomes
// "zoo.ogg", while É and é remain different.
std::string lower_ascii(std::string s) {
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return s;
}

// A file of the folder whose name is `wanted` in other capitals (zoo.OGG
// for zoo.ogg); empty when there is none.
std::string other_capitals(const std::string& folder, const std::string& wanted) {
    namespace fs = std::filesystem;
    // With an error_code the directory walk reports a problem instead of throwing: an unreadable
    // folder, or an error midway, ends the loop and counts as no match.
    std::error_code ec;
    const std::string low = lower_ascii(wanted);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != wanted && lower_ascii(name) == low) return name;
    }
    return std::string();
}

std::string clock_text(double seconds) {
    std::string tag = time_tag(seconds);
    return tag.substr(1, tag.size() - 2);
}

// What the opening screen says about a recording that will not be heard as
// the exercise expects; empty when all is well.
std::string recording_remark(const Exercise& ex, const con::Recording& recording,
                             const std::string& folder, bool none_expected) {
    if (ex.audio.empty()) {
        const std::string stem = std::filesystem::path(ex.name).stem().string();
        // For "zoo.txt" the stem is "zoo", so a file "Zoo.OGG" is reported with the name to give
        // it. This comes before the none_expected test: the preparation hears of a misnamed
        // recording too, and is spared just the remark that there is none.
        for (const char* ext : kRecordingExtensions) {
            const std::string other = other_capitals(folder, stem + ext);
            if (!other.empty())
                return "« " + other + " » n'est pas lu : renommez-le « " + stem + ext +
                       " » (minuscules).";
        }
        if (none_expected) return std::string();
        return "Aucun enregistrement « " + stem + ".ogg » (ni .opus .mp3 .flac .wav) à côté.";
    }
    const double length = recording.seconds();
    // line_times and line_sources share their index, and an untimed line has no value. A tag
    // exactly at the end passes: with 60 seconds of sound, 60 is accepted and 60.5 is reported.
    // The first late one ends the search, lines before marks.
    for (std::size_t i = 0; i < ex.line_times.size(); ++i) {
        if (!ex.line_times[i] || *ex.line_times[i] <= length) continue;
        return "Ligne " + std::to_string(ex.line_sources[i]) + " : " + time_tag(*ex.line_times[i]) +
               " après la fin de l'enregistrement (" + clock_text(length) + ").";
    }
    for (double mark : ex.marks)
        if (mark > length)
            return "Le repère " + time_tag(mark) + " passe la fin de l'enregistrement (" +
                   clock_text(length) + ").";
    return std::string();
}

}  // namespace

// Builds the exercise and the recording in locals and writes to the lesson after the last return
// that can fail, which is what leaves it untouched by a failure.
con::Outcome<> open_exercise(Lesson& lesson, const std::string& path) {
    const std::string name = con::base_name(path);
    con::TextOptions options;
    options.max_lines = kExerciseLineLimit;
    const con::TextRead text = con::read_text_file(path, options);
    // An exercise that is only blank lines is told as empty by the parser.
    if (!text.ok() && text.failure != con::TextFailure::empty)
        return con::Failure{con::failure_message(text, name)};
    ExerciseProblem p;
    // A bare file name such as "zoo.txt" has an empty parent path, so "." stands for the current
    // folder below.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    auto ex = parse_exercise(text.lines, folder.empty() ? "." : folder, name, p);
    if (!ex) {
        std::string problem = "« " + name + " »";
        if (p.line > 0) problem += ", ligne " + std::to_string(p.line);
        problem += " : " + p.message + ".";
        return con::Failure{std::move(problem)};
    }
    con::Outcome<> held = hold_to_folder(*ex, folder.empty() ? "." : folder, path);
    if (!held) return held;
    con::Recording recording;
    const std::string in_folder = folder.empty() ? "." : folder;
    if (!ex->audio.empty() && con::path_kind(ex->audio) == con::PathKind::missing) {
        if (const std::string other = other_capitals(in_folder, ex->audio_name); !other.empty())
            return con::Failure{"« " + ex->audio_name + " » : fichier introuvable, mais « " +
                                other + " » est là (majuscules) : renommez-le."};
        // The preparation records it.
        if (lesson.recording_may_be_missing) ex->audio_missing = true;
    }
    if (!ex->audio.empty() && !ex->audio_missing) {
        const std::string audio_name = con::base_name(ex->audio);
        if (!lesson.codec)
            return con::Failure{"« " + audio_name +
                                " » : lecture des enregistrements impossible ici."};
        con::Outcome<con::Recording> rec = lesson.codec->load(ex->audio);
        if (!rec) return rec.failure();
        recording = std::move(*rec);
    }
    // With audio_missing set nothing was loaded, so there is no length to hold the tags against
    // and the remark stays empty.
    lesson.opening_remark = ex->audio_missing ? std::string()
                                              : recording_remark(*ex, recording, in_folder,
                                                                 lesson.recording_may_be_missing);
    lesson.remark_told = false;
    // ready_player does nothing while a player exists, so one left from the previous exercise must
    // go here or it would stay in use.
    lesson.player.reset();
    lesson.exercise = std::move(ex);
    lesson.exercise_path = path;
    lesson.recording = std::move(recording);
    return {};
}

void ready_player(Lesson& lesson, con::Platform& platform) {
    // has_recording looks at the player, not at the samples, so the playback keys do nothing until
    // this has run.
    if (lesson.player || lesson.recording.samples.empty()) return;
    lesson.player = std::make_unique<con::Player>(platform, lesson.recording, lesson.codec);
}

con::Outcome<std::vector<std::string>> list_exercises(const std::string& folder) {
    const con::FolderListing texts = con::list_folder_files(folder, ".txt");
    const con::FolderListing lyrics = con::list_folder_files(folder, ".lrc");
    // Finding no .txt file is not yet a failure, since the folder may hold .lrc files. A failed
    // .lrc listing is passed over below, and the .txt names stand alone.
    if (!texts.ok() && texts.failure != con::TextFailure::no_text_files)
        return con::Failure{con::failure_message(texts, con::base_name(folder))};
    std::vector<std::string> names = texts.names;
    if (lyrics.ok()) names.insert(names.end(), lyrics.names.begin(), lyrics.names.end());
    if (names.empty())
        return con::Failure{"« " + con::base_name(folder) +
                            " » : aucun exercice (.txt ou .lrc) dans ce dossier."};
    // Sorted after the merge, so both kinds share one order instead of .txt coming first.
    std::sort(names.begin(), names.end(), con::file_name_less);
    return names;
}

}  // namespace soniverb
