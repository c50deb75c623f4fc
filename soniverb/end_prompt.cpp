// The end prompt of a session: the result written to the result file when
// there is one (and, when it can't be, written again, elsewhere or dropped
// as the learner says), then a new session or the notice.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "console/colour.h"
#include "console/cp437.h"
#include "console/files.h"
#include "console/text_file.h"
#include "soniverb/playback.h"
#include "soniverb/results.h"
#include "soniverb/screen_texts.h"
#include "soniverb/session_parts.h"

namespace soniverb::session_parts {

namespace {

void blank_prompt_rows(con::Console& c, int width) {
    for (int row = 24; row <= 25; ++row) {
        c.move_cursor(row, 1);
        c.write_text(std::string(static_cast<std::size_t>(width), ' '));
    }
}

// The session's result, as the end prompt appends it to the result file
// when there is one.
SessionResult session_result(con::Console& c, Run& run) {
    const ExerciseSession& s = run.session;
    SessionResult r;
    r.when = iso_local_time_now();
    r.learner = run.lesson.learner;
    r.exercise = s.title;
    r.test_mode = s.test_mode;
    r.tries = s.tries_allowed;
    double seconds = c.seconds_since_midnight() - s.started_at;
    if (seconds < 0) seconds += 86400;
    r.seconds = static_cast<long long>(std::floor(seconds));
    r.exercise_words = s.exercise_words;
    r.words_reached = s.session_words;
    r.extra_letters = s.session_extra_letters;
    r.failed_words = s.session_failed_words;
    if (s.test_mode) {
        // Every word of the exercise counts; those not reached are failures.
        r.words = std::max(s.exercise_words, s.session_words);
        r.written = s.session_written + (r.words - s.session_words);
        r.percentage = static_cast<int>(std::floor(test_percentage(s)));
    } else {
        // Training scores the words reached.
        r.words = s.session_words;
        r.written = s.session_written;
        r.percentage = static_cast<int>(
            std::floor(score_percentage(s.session_words - s.session_failures, s.session_words)));
    }
    return r;
}

// The session for the learning platform that started the program, if any:
// its score, the pass mark the exercise sets, and each line the learner
// entered words on (right when every word of it was typed right at the
// first try, the line done). A test always ends with its result; training only once
// its text is done (left before, it reports its lines and no result).
con::ActivityReport platform_report(const Run& run, const SessionResult& result) {
    const ExerciseSession& s = run.session;
    con::ActivityReport report;
    report.finished = s.test_mode || s.text_finished;
    report.score = result.percentage;
    if (s.own_exercise && run.lesson.exercise) report.mastery = run.lesson.exercise->mastery;
    for (const LineTyped& line : s.lines_typed) {
        if (line.words == 0) continue;
        report.lines.push_back(
            {line.number, line.expected, line.typed, line.right_first_time && line.ended});
    }
    return report;
}

// A remark on the remark row, alone there.
void show_remark(con::Console& c, con::Foreground colour, const std::string& text) {
    c.set_colours(colour, con::colour::Black);
    c.move_cursor(kRemarkRow, 1);
    c.write_text(std::string(kRemarkWidth, ' '));
    c.move_cursor(kRemarkRow, 1);
    c.write_text(text);
    c.set_colours(con::colour::LightGrey, con::colour::Black);
}

void show_write_failure(con::Console& c, Run& run, const std::string& path) {
    // The file's name, cut to leave room for the reason on the row.
    const std::string& reason = texts::kWriteFailed;
    std::string name = con::cp437(con::base_name(path));
    const std::size_t room = kRemarkWidth - 2 - reason.size();
    if (name.size() > room) name = name.substr(0, room - 3) + "...";
    show_remark(c, con::colour::LightRed, con::cp437("« ") + name + reason);
    run.lesson.indicator_row = 0;
    c.move_cursor(kIndicatorRow, 1);
    c.write_text(std::string(static_cast<std::size_t>(kScoreColumn - 2), ' '));
    c.move_cursor(kIndicatorRow, 1);
    c.set_colours(con::colour::Yellow, con::colour::Black);
    c.write_text(texts::kRetry);
    c.set_colours(con::colour::LightGrey, con::colour::Black);
}

void clear_write_failure(con::Console& c) {
    c.set_colours(con::colour::LightGrey, con::colour::Black);
    c.move_cursor(kRemarkRow, 1);
    c.write_text(std::string(kRemarkWidth, ' '));
    c.move_cursor(kIndicatorRow, 1);
    c.write_text(std::string(static_cast<std::size_t>(kScoreColumn - 2), ' '));
}

// Another file's name typed on the remark row (code page 437); none for
// Escape or an empty name. The recording goes on playing meanwhile.
std::optional<std::string> ask_other_file(con::Console& c, Run& run) {
    show_remark(c, con::colour::White, texts::kNewName);
    const int column = 1 + static_cast<int>(texts::kNewName.size());
    const std::size_t room = static_cast<std::size_t>(kRemarkWidth) - texts::kNewName.size();
    std::string name;
    c.move_cursor(kRemarkRow, column);
    for (;;) {
        const con::Key key = read_key_playing(c, run);
        if (!key) continue;
        if (key == con::Key::Escape) return std::nullopt;
        if (key == con::Key::Enter) {
            if (name.empty()) return std::nullopt;
            return name;
        }
        if (key == con::Key::Backspace) {
            rub_out_last(c, name, kRemarkRow, column);
            continue;
        }
        if (!key.is_char() || key.code() < 32 || name.size() + 1 >= room) continue;
        name += static_cast<char>(key.code());
        c.set_colours(con::colour::Yellow, con::colour::Black);
        c.write_text(key.text());
        c.set_colours(con::colour::LightGrey, con::colour::Black);
    }
}

// A name typed for the result file as the name on disk, always a ".csv"
// file (added when the name doesn't end so), so that a name typed at the end
// screen can only ever make a result file, never append to a file of
// another kind (a shell's start-up file, a document).
std::string result_file_named(const std::string& typed) {
    std::string name = con::file_name_on_disk(typed);
    const std::string ending = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
    std::string lower = ending;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower != ".csv") name += ".csv";
    return name;
}

// A key on the end screen while the result is not written: R writes it again,
// N into another file, A drops it once O confirms. True when the key was one
// of these; `path` becomes the file last tried and `unsaved` false once the
// result is written or dropped.
bool unsaved_result_key(con::Console& c, Run& run, con::Key key, std::string& path,
                        const SessionResult& result, bool& unsaved) {
    const auto write_to = [&](const std::string& file) {
        path = file;
        unsaved = !append_result(path, result);
        if (unsaved)
            show_write_failure(c, run, path);
        else
            clear_write_failure(c);
    };
    if (key.is_letter_ci('R')) {
        write_to(path);
        return true;
    }
    if (key.is_letter_ci('N')) {
        const std::optional<std::string> typed = ask_other_file(c, run);
        if (typed)
            write_to(result_file_named(*typed));
        else
            show_write_failure(c, run, path);
        return true;
    }
    if (key.is_letter_ci('A')) {
        show_remark(c, con::colour::LightRed, texts::kDropAsk);
        for (;;) {
            const con::Key answer = read_key_playing(c, run);
            if (answer.is_letter_ci('O')) {
                unsaved = false;
                clear_write_failure(c);
                return true;
            }
            if (answer.is_letter_ci('N') || answer == con::Key::Escape) {
                show_write_failure(c, run, path);
                return true;
            }
            if (answer) playback_key(run, answer, run.session.line_number);
        }
    }
    return false;
}
}  // namespace

Next end_prompt(con::Console& c, Run& run) {
    ExerciseSession& s = run.session;
    const SessionResult result = session_result(c, run);
    c.platform().report(platform_report(run, result));
    blank_prompt_rows(c, s.width);
    c.move_cursor(24, 24);
    c.set_colours(con::colour::Black, con::colour::Brown);
    c.write_text(texts::kEndSpaceKey);
    c.set_colours(con::colour::LightGrey, con::colour::Black);
    c.write_text(texts::kEndNext);
    c.move_cursor(25, 24);
    c.set_colours(con::colour::Black, con::colour::Brown);
    c.write_text(texts::kEndEscapeKey);
    c.set_colours(con::colour::LightGrey, con::colour::Black);
    c.write_text(texts::kEndLeave);
    if (s.text_finished) {
        c.move_cursor(25, 5);
        c.set_colours(con::colour::Yellow);
        c.write_text(texts::kEndOfText);
    }
    if (s.test_mode) {
        c.move_cursor(24, 1);
        c.set_colours(con::colour::White, con::colour::Black);
        c.write_text(texts::kDuration + mm_ss(static_cast<double>(result.seconds)) + " ");
        c.write_number_field(result.percentage, 3);
        c.write_text(" %");
    }
    std::string results = run.lesson.results_path();
    // A result not written is never left behind without the learner's say.
    bool unsaved = !results.empty() && !append_result(results, result);
    if (unsaved) show_write_failure(c, run, results);
    c.set_colours(con::colour::LightGrey, con::colour::Black);
    // Only a key pressed once the prompt is shown answers it.
    c.drop_typed_keys();
    for (;;) {
        const con::Key key = read_key_playing(c, run);
        if (unsaved && (key == con::Key::Escape || key == con::Key::Space)) {
            show_remark(c, con::colour::LightRed, texts::kUnsaved);
            continue;
        }
        if (key == con::Key::Escape) return Next::Notice;
        if (key == con::Key::Space) {
            blank_prompt_rows(c, s.width);
            return Next::Session;
        }
        if (unsaved && unsaved_result_key(c, run, key, results, result, unsaved)) continue;
        playback_key(run, key, s.line_number);
    }
}
}  // namespace soniverb::session_parts
