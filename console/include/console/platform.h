// The small interface between the PC model (Console) and the machine it runs
// on: a real terminal, the browser page, and the scripted headless backend of
// the tests. It carries no terminal or sound library types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "console/key.h"
#include "console/screen.h"

namespace con {

// One key as the keyboard delivers it.
struct KeyEvent {
    enum class Kind {
        Char,      // a code page 437 character (Enter 13, Escape 27, Backspace 8, Tab 9, ...)
        Extended,  // an extended key: code is its scan code (75 left, 77 right, 72 up, 80 down,
                   // 79 End, 71 Home, 73 PgUp, 81 PgDn, 82 Ins, 83 Del)
        Function,  // function key F1 to F10: code is 1 to 10
    };
    Kind kind = Kind::Char;
    std::uint8_t code = 0;
    bool operator==(const KeyEvent&) const = default;

    static KeyEvent chr(std::uint8_t c) { return {Kind::Char, c}; }
    static KeyEvent ext(std::uint8_t scan) { return {Kind::Extended, scan}; }
    static KeyEvent fn(std::uint8_t n) { return {Kind::Function, n}; }
};

// One note of a melody: a frequency in hertz (0 = rest) and a length.
struct Note {
    double frequency = 0;
    double seconds = 0;
    bool operator==(const Note&) const = default;
};

// What a learner did in an activity, for the learning platform that started
// the program (a page launched by a school's platform reports it there, as
// SCORM 1.2 data); the other machines ignore it. Texts are code page 437.
struct ActivityReport {
    // One line the learner typed: its model and what was typed for it.
    struct Line {
        int number = 0;        // the line of the text, from 1
        std::string expected;  // the line's text
        std::string typed;     // the learner's answer, word by word
        bool correct = false;  // every word of the line found by the learner
        bool operator==(const Line&) const = default;
    };
    // The learner went through to a result (a session ended with its score,
    // an activity of a text done); false: left before the end.
    bool finished = false;
    int score = -1;    // 0 to 100; negative: no score
    int mastery = -1;  // the score that passes, 0 to 100; negative: none set
    std::vector<Line> lines;
    bool operator==(const ActivityReport&) const = default;

    // An activity gone through, without a score.
    static ActivityReport done() {
        ActivityReport report;
        report.finished = true;
        return report;
    }
};

class Platform {
  public:
    virtual ~Platform() = default;

    // Whether the display can show graphics mode 1 (320x200, colour) or
    // 2 (640x200, two colours). A monochrome display refuses mode 1.
    virtual bool accepts_mode(int mode) = 0;

    // Show the screen (only what changed since the last call needs sending).
    virtual void present(const Screen& screen) = 0;

    // The next key if one is waiting; never waits.
    virtual std::optional<KeyEvent> poll_key() = 0;

    // Sleep until a key is waiting or timeout seconds have passed (negative:
    // without limit). The one place where the program waits for its user:
    // it must sleep, not spin (a browser yields to its page here). It may
    // come back early; the caller looks with poll_key and decides.
    virtual void wait_for_key(double timeout) = 0;

    // Seconds since midnight, not yet quantised to clock ticks.
    virtual double now() = 0;

    // Play the notes (in the background where the machine allows).
    virtual void play(const std::vector<Note>& notes, std::string_view melody) = 0;

    // Recorded sound: 16-bit mono samples at kPcmRate (console/recording.h),
    // heard after what is still queued, melodies included.
    // Whether a sound device plays it. Without one the samples are timed as
    // if they were heard (so a player's position moves on), silently.
    virtual bool pcm_audible() = 0;
    // Queue samples behind those not heard yet; returns at once.
    virtual void pcm_queue(const std::int16_t* samples, std::size_t count) = 0;
    // Samples queued and not heard yet.
    virtual std::size_t pcm_queued() = 0;
    // Drop what is not heard yet.
    virtual void pcm_clear() = 0;

    // The microphone: 16-bit mono samples at kPcmRate, as they come in.
    // capture_start opens the recording device (on its first use) and
    // starts listening; false when the machine has none or refuses it.
    // capture_take hands over up to max of the samples heard since and not
    // taken yet, and never waits; capture_stop ends the listening.
    virtual bool capture_start() { return false; }
    virtual std::size_t capture_take(std::int16_t* out, std::size_t max) {
        (void)out;
        (void)max;
        return 0;
    }
    virtual void capture_stop() {}

    // Send bytes (code page 437, lines ended by CR LF) to the first parallel
    // printer. False when the printer is missing or failed.
    virtual bool print(std::string_view bytes) = 0;

    // The program ends: restore the machine (terminal modes and the like).
    virtual void shutdown() = 0;

    // The learner's result so far, for the learning platform the program was
    // started by, if any: called when a session ends or an activity is done.
    virtual void report(const ActivityReport& /*result*/) {}

    // How the programs' text files are written on this machine (files.h).
    virtual TextFiles text_files() const { return TextFiles::Utf8; }
};

}  // namespace con
