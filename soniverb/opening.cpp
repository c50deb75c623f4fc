// The opening screen of a session: the song's, or a teacher's exercise's
// with its title, its recording and, in a test, the learner's name.
#include <string>

#include "console/colour.h"
#include "console/console.h"
#include "console/cp437.h"
#include "soniverb/playback.h"
#include "soniverb/screen_texts.h"
#include "soniverb/session_parts.h"

namespace soniverb::session_parts {

namespace {

constexpr int kNameLength = 30;

// The learner's name, typed on the opening screen of a test; the
// recording's keys work meanwhile. False for Escape.
bool ask_learner(con::Console& c, Run& run) {
    std::string& name = run.lesson.learner;
    name.clear();
    const int row = 20, column = 10 + static_cast<int>(texts::kNamePrompt.size());
    c.set_colours(con::colour::White);
    c.move_cursor(row, 10);
    c.write_text(texts::kNamePrompt);
    c.move_cursor(row, column);
    for (;;) {
        const con::Key key = read_key_playing(c, run);
        if (!key || playback_key(run, key, 0)) continue;
        if (key == con::Key::Escape) return false;
        if (key == con::Key::Enter) {
            // Spaces typed after the name are no part of it.
            while (!name.empty() && name.back() == ' ') name.pop_back();
            if (!name.empty()) return true;
            continue;
        }
        if (key == con::Key::Backspace) {
            rub_out_last(c, name, row, column);
            continue;
        }
        if (!key.is_char() || key.code() < 32) continue;
        if (name.size() >= kNameLength) {
            // The name is at its longest: said under it, the letter dropped.
            con::keeping_cursor(c, [&] {
                c.set_colours(con::colour::LightRed);
                c.move_cursor(row + 1, column);
                c.write_text(texts::kNameCut);
            });
            continue;
        }
        if (name.empty() && key == con::Key::Space) continue;
        name += static_cast<char>(key.code());
        c.set_colours(con::colour::Yellow);
        c.write_text(key.text());
    }
}

// The opening screen of a teacher's exercise: its title, the recording's
// keys and indicator, once a run the lack of a sound device, and in a test
// the learner's name. False when the learner leaves (Escape).
bool exercise_opening(con::Console& c, Run& run) {
    const ExerciseSession& s = run.session;
    Lesson& lesson = run.lesson;
    c.set_colours(con::colour::Yellow);
    c.move_cursor(8, 10);
    c.write_text(s.test_mode ? texts::kTestHeader : texts::kExerciseHeader);
    if (s.own_exercise) {
        c.set_colours(con::colour::White);
        c.move_cursor(10, 10);
        std::string title = s.title;
        if (title.size() > 70) title.resize(70);
        c.write_text(title);
    }
    c.set_colours(con::colour::Yellow);
    c.move_cursor(12, 10);
    c.write_text(texts::kOpeningCredit);
    if (has_recording(run)) {
        draw_playback_legend(c, 15, 10);
        place_indicator(c, run, 17, 10);
        if (!lesson.silence_told && !lesson.player->audible()) {
            lesson.silence_told = true;
            c.set_colours(con::colour::LightRed);
            c.move_cursor(18, 10);
            c.write_text(texts::kNoSound);
        }
    }
    if (!lesson.remark_told && !lesson.opening_remark.empty()) {
        // Once an opening: what will not be heard as the exercise expects.
        lesson.remark_told = true;
        std::string remark = con::cp437(lesson.opening_remark);
        if (remark.size() > 70) remark = remark.substr(0, 67) + "...";
        c.set_colours(con::colour::LightRed);
        c.move_cursor(19, 10);
        c.write_text(remark);
    }
    // The learning platform that started the program names the learner.
    const bool ask = s.test_mode && lesson.given_learner.empty();
    if (!lesson.given_learner.empty()) {
        lesson.learner = lesson.given_learner;
        const auto longest = static_cast<std::size_t>(kNameLength);
        if (lesson.learner.size() > longest) lesson.learner.resize(longest);
        c.set_colours(con::colour::White);
        c.move_cursor(20, 10);
        c.write_text(texts::kNamePrompt);
        c.set_colours(con::colour::Yellow);
        c.write_text(lesson.learner);
    }
    c.set_colours(con::colour::White);
    c.move_cursor(23, 10);
    c.write_text(ask ? texts::kNameKeys : texts::kOpeningKeys);
    if (ask) return ask_learner(c, run);
    for (;;) {
        const con::Key key = has_recording(run) ? read_key_playing(c, run) : c.wait_key();
        if (!key || playback_key(run, key, 0)) continue;
        return key != con::Key::Escape;
    }
}
}  // namespace

bool opening_screen(con::Console& c, Run& run) {
    const ExerciseSession& s = run.session;
    if (s.own_exercise || s.test_mode) return exercise_opening(c, run);
    c.set_colours(con::colour::Yellow);
    c.move_cursor(8, 10);
    c.write_text(texts::kOpeningHeader);
    c.move_cursor(12, 10);
    c.write_text(texts::kOpeningCredit);
    c.set_colours(con::colour::White);
    c.move_cursor(23, 10);
    c.write_text(texts::kOpeningKeys);
    return c.wait_key() != con::Key::Escape;
}

}  // namespace soniverb::session_parts
