// A session of the transcription exercise: its settings, the exercise's
// text, then the opening screen, the typing and the end prompt in turn.
#include <string>

#include "soniverb/playback.h"
#include "soniverb/screen_texts.h"
#include "soniverb/screens.h"
#include "soniverb/session_parts.h"

namespace soniverb {

using namespace session_parts;

namespace {

void reset_session(ExerciseSession& s) {
    const int words_done = s.words_done;
    const double failures = s.failures;
    s = ExerciseSession{};
    s.words_done = words_done;
    s.failures = failures;
}

// The session's text, from the exercise worked: a teacher's or the song.
void load_exercise(ExerciseSession& s, const Exercise& exercise) {
    s.title = exercise.title;
    s.own_exercise = !exercise.built_in;
    s.intro_lines = exercise.intro_lines;
    s.model_lines = exercise.model_lines;
    s.intro_count = static_cast<int>(s.intro_lines.size());
    s.model_line_count = static_cast<int>(s.model_lines.size());
}

}  // namespace

Next start_session(con::Console& c, Run& run) {
    ExerciseSession& s = run.session;
    reset_session(s);
    if (has_recording(run)) {
        // Each session hears the recording from its start.
        if (run.lesson.player->playing()) run.lesson.player->play_or_pause();
        run.lesson.player->rewind();
    }
    c.clear_screen();
    for (int n = 1; n <= 10; ++n) c.assign_function_key(n, texts::kFunctionKeyChars[n - 1]);

    run.colour_display = true;
    s.width = 40;
    s.sound_on = true;
    c.clear_screen();
    if (!colour_probe(c)) {
        run.colour_display = false;
        s.width = 80;
    }
    s.separators = kSeparators;
    const Exercise exercise =
        run.lesson.exercise ? *run.lesson.exercise : built_in_song(run.script);
    load_exercise(s, exercise);
    s.test_mode = run.lesson.forced_test || exercise.test_mode;
    s.tries_allowed = exercise.tries;
    run.lesson.indicator_row = 0;

    // The opening screen.
    if (!opening_screen(c, run)) {
        stop_playing(run);
        return Next::Notice;
    }

    s.exercise_words = words_to_type(s);
    s.text_finished = false;
    s.validation_keys = kValidationKeys;
    type_text(c, run);
    const Next next = end_prompt(c, run);
    if (next == Next::Notice) stop_playing(run);
    return next;
}

}  // namespace soniverb
