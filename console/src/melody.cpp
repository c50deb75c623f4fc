/*
 * Turns a melody string into notes, each a frequency and a duration in seconds, with frequency 0
 * for a rest. One pass reads the string through the index i, which the main loop shares with the
 * two lambdas that read numbers and dots. Octave, length and tempo hold from one command to the
 * next until changed.
 */
#include <cctype>
#include <cmath>

#include "console/console.h"

namespace con {

namespace {

// Octave 0, notes c d e f g a b (the PC speaker's just scale).
constexpr double kOctaveZero[7] = {66.0, 74.25, 82.5, 88.0, 99.0, 110.0, 123.75};

int note_index(char c) {
    switch (c) {
        case 'c':
            return 0;
        case 'd':
            return 1;
        case 'e':
            return 2;
        case 'f':
            return 3;
        case 'g':
            return 4;
        case 'a':
            return 5;
        case 'b':
            return 6;
    }
    return -1;
}

}  // namespace

std::vector<Note> parse_melody(std::string_view melody) {
    std::vector<Note> notes;
    int octave = 4;
    int length = 4;
    int tempo = 120;  // quarter notes a minute
    std::size_t i = 0;
    // Reads the digits at i and moves past them; with no digit there, i stays put and the fallback
    // is returned.
    auto number = [&](int fallback) {
        if (i >= melody.size() || !std::isdigit(static_cast<unsigned char>(melody[i])))
            return fallback;
        int n = 0;
        while (i < melody.size() && std::isdigit(static_cast<unsigned char>(melody[i]))) {
            n = n * 10 + (melody[i] - '0');
            // The cap keeps the next n * 10 from overflowing, while the remaining digits are still
            // consumed.
            if (n > 100000) n = 100000;
            ++i;
        }
        return n;
    };
    auto seconds_for = [&](int len) {
        if (len < 1) len = 1;
        // A quarter note at tempo 120 lasts 4 / 4 * 60 / 120 = 0.5 s; one dot makes it 0.75 s.
        double s = 4.0 / len * 60.0 / tempo;
        while (i < melody.size() && melody[i] == '.') {
            s *= 1.5;
            ++i;
        }
        return s;
    };
    while (i < melody.size()) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(melody[i++])));
        if (c == 'o') {
            octave = number(octave);
            if (octave > 6) octave = 6;
        } else if (c == 'l') {
            const int n = number(length);
            // A length outside 1 to 64 is ignored and the former one stays.
            if (n >= 1 && n <= 64) length = n;
        } else if (c == 't') {
            const int n = number(tempo);
            if (n >= 32 && n <= 255) tempo = n;
        } else if (c == '>') {
            if (octave < 6) ++octave;
        } else if (c == '<') {
            if (octave > 0) --octave;
        } else if (c == 'p') {
            notes.push_back({0.0, seconds_for(number(length))});
        } else if (c == 'n') {
            // Zero is a rest; 13 lies twelve semitones above 66, which gives 132.
            const int n = number(0);
            if (n == 0) {
                notes.push_back({0.0, seconds_for(length)});
            } else {
                // Note n counts semitones from c of octave 0 (n = 1).
                const double f = kOctaveZero[0] * std::pow(2.0, (n - 1) / 12.0);
                notes.push_back({f, seconds_for(length)});
            }
        } else if (c == 'm') {
            if (i < melody.size()) ++i;  // MN, ML, MS, MF, MB: articulation and playing mode
        } else if (note_index(c) >= 0) {
            // An a in octave 2 is 110 * 4 = 440. The sharp or flat sign has to be read before the
            // length digits that may follow it.
            double f = kOctaveZero[note_index(c)] * std::pow(2.0, octave);
            if (i < melody.size() && (melody[i] == '#' || melody[i] == '+')) {
                f *= std::pow(2.0, 1.0 / 12.0);
                ++i;
            } else if (i < melody.size() && melody[i] == '-') {
                f /= std::pow(2.0, 1.0 / 12.0);
                ++i;
            }
            const int len = number(length);
            notes.push_back({f, seconds_for(len >= 1 && len <= 64 ? len : length)});
        }
        // Anything else (spaces, stray signs) is skipped.
    }
    return notes;
}

}  // namespace con
