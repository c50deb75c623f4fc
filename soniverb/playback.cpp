/*
 * Connects the player to the session's screens: keys go in through playback_key, and the indicator
 * is kept up to date by tend_player. The player, the indicator's place and its last text live in
 * run.lesson, shared by these functions. A waiting screen must keep calling read_key_playing or
 * tend_player, since the player is fed there.
 */
#include "soniverb/playback.h"
#include "console/colour.h"

#include <cmath>

#include "console/cp437.h"
#include "soniverb/screens.h"

namespace soniverb {

namespace {

constexpr double kSkipSeconds = 5;
constexpr con::Colour kKeyColour = con::colour::LightCyan;
constexpr con::Colour kWordColour = con::colour::Cyan;

// Padded to four characters so that a shorter text covers a longer one: "1   " wipes out "0,75"
// when redrawn in place. 0.75 and 0.5 are exact in binary, so == works on them.
std::string speed_text(double speed) {
    if (speed == 0.75) return "0,75";
    if (speed == 0.5) return "0,5 ";
    return "1   ";
}

// Pieces of a legend row: key names and what they do, in turn.
void legend_row(con::Console& c, int row, int column, std::initializer_list<const char*> parts) {
    c.move_cursor(row, column);
    bool key = true;
    for (const char* part : parts) {
        c.set_colours(key ? kKeyColour : kWordColour);
        c.write_text(con::cp437(part));
        key = !key;
    }
}

}  // namespace

std::string mm_ss(double seconds) {
    // The small addition keeps a time that rounding left just under a whole second from showing
    // the second before: 82.9999999999 gives 83, shown as "01:23".
    const auto whole = static_cast<long>(std::floor(seconds + 1e-9));
    const long m = whole / 60, s = whole % 60;
    std::string out = (m < 10 ? "0" : "") + std::to_string(m) + ":";
    return out + (s < 10 ? "0" : "") + std::to_string(s);
}

bool has_recording(const Run& run) {
    return run.lesson.player != nullptr;
}

bool playback_key(Run& run, const con::Key& key, int line_number) {
    // False hands the key back to the caller, which can then treat it as typing.
    if (!has_recording(run) || !key.is_extended()) return false;
    con::Player& player = *run.lesson.player;
    switch (key.code()) {
        case con::scan::kDown:
            player.play_or_pause();
            return true;
        case con::scan::kUp: {
            const Exercise& ex = *run.lesson.exercise;
            if (ex.timed()) {
                const int n = line_number < 1 ? 1 : line_number;
                const double end = ex.line_end(n);
                player.play_span(ex.line_start(n), end < 0 ? player.length() : end);
            } else {
                // Without timed lines, Up replays the five seconds just heard: at 12 the span is 7
                // to 12.
                const double here = player.position();
                player.play_span(here - kSkipSeconds, here);
            }
            return true;
        }
        case con::scan::kPageUp:
            player.skip(-kSkipSeconds);
            return true;
        case con::scan::kPageDown:
            player.skip(kSkipSeconds);
            return true;
        case con::scan::kHome:
            player.rewind();
            return true;
        case con::scan::kInsert:
            player.next_speed();
            return true;
        default:
            return false;
    }
}

std::string indicator_text(Run& run) {
    con::Player& player = *run.lesson.player;
    std::string out(1, player.playing() ? '\x10' : '\xBA');
    out += " " + mm_ss(player.position()) + " / " + mm_ss(player.length());
    return out + "  x" + speed_text(player.speed());
}

void tend_player(con::Console& c, Run& run) {
    if (!has_recording(run)) return;
    Lesson& lesson = run.lesson;
    // Fed before the tests below, so the sound goes on where no indicator is shown (row 0).
    lesson.player->pump();
    if (lesson.indicator_row == 0) return;
    const std::string text = indicator_text(run);
    if (text == lesson.indicator_shown) return;
    lesson.indicator_shown = text;
    con::keeping_cursor(c, [&] {
        c.set_colours(con::colour::White, con::colour::Black);
        c.move_cursor(lesson.indicator_row, lesson.indicator_column);
        c.write_text(text);
    });
}

void stop_playing(Run& run) {
    // play_or_pause is a toggle: without the playing test, a paused recording would start.
    if (has_recording(run) && run.lesson.player->playing()) run.lesson.player->play_or_pause();
}

con::Key read_key_playing(con::Console& c, Run& run) {
    tend_player(c, run);
    return c.read_key_by_next_tick();
}

void draw_playback_legend(con::Console& c, int row, int column) {
    legend_row(c, row, column, {"↓", " lecture/pause  ", "↑", " ligne  ", "Inser", " vitesse"});
    legend_row(c, row + 1, column, {"PgPréc", " -5 s  ", "PgSuiv", " +5 s  ", "Début", " 0:00"});
}

void place_indicator(con::Console& c, Run& run, int row, int column) {
    run.lesson.indicator_row = row;
    run.lesson.indicator_column = column;
    // Forgetting the last text forces a draw; on a cleared screen the same text would otherwise
    // count as already shown.
    run.lesson.indicator_shown.clear();
    tend_player(c, run);
}

}  // namespace soniverb
