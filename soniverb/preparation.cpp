// The preparation screen, in 40 columns so that a line reads from afar:
//
//   row 1      the title
//   row 2      which line is to be marked
//   row 3      the recording's place to the hundredth (or the microphone's)
//   rows 5-13  the line to read, large
//   rows 15-17 the line after it, smaller
//   row 18     the last tag, row 19 the reaction allowance, rows 20-21 what
//              the screen has to say
//   rows 22-25 the keys
//
// Space marks where the current line starts: the place on the recording's
// time line when the key comes, less the reaction allowance (at the speed
// heard, and only while it plays or records), never before the previous
// tag nor below zero. Without a recording the first Space starts the
// microphone, and line 1 starts at 0.
#include "soniverb/preparation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/colour.h"
#include "console/cp437.h"
#include "console/text_file.h"
#include "soniverb/exercise_tags.h"
#include "soniverb/playback.h"

namespace soniverb {

namespace {

constexpr int kWidth = 40;
constexpr int kLineRow = 5, kLineRows = 9;
constexpr int kNextRow = 16, kNextRows = 2;
constexpr double kReactionStep = 0.05;
constexpr double kBackBeforeMark = 1.0;  // Backspace replays from a second before the mark
constexpr std::size_t kMaxCaptured =
    static_cast<std::size_t>(con::kMaxRecordingSeconds) * static_cast<std::size_t>(con::kPcmRate);

const std::string kHeading = con::cp437("PRÉPARATION ");
const std::string kNextLabel = con::cp437("Ensuite :");
const std::string kAllMarked = con::cp437("Toutes les lignes ont leur repère.");
const std::string kLastTag = con::cp437("Dernier repère : ");
const std::string kReaction = con::cp437("Délai de réaction : ");
const std::string kStartPlaying = con::cp437("↓ lecture ; Espace au début de la ligne.");
const std::string kStartRecording = con::cp437("Espace : l'enregistrement commence.");
const std::string kNoMicrophone = con::cp437("Aucun micro : enregistrement impossible.");
const std::string kWriteNow = con::cp437("Entrée : écrire l'exercice.");
const std::string kLeaveAsk = con::cp437("Quitter sans rien écrire ? O/N");
const std::string kTooLong = con::cp437("30 minutes au plus : micro arrêté.");
const std::string kWritten = con::cp437("Écrit : ");
const std::string kKept = con::cp437("Ancien : ");
const std::string kRecorded = con::cp437("Enregistré : ");
const std::string kAnyKey = con::cp437("Une touche pour finir.");

// What a model line says when read aloud: its remark and marks left out,
// the given words' joins as spaces.
std::string spoken_text(const std::string& model) {
    std::string out;
    bool in_remark = false;
    for (char ch : model) {
        if (ch == '\xE6') {  // µ
            in_remark = !in_remark;
        } else if (in_remark || ch == '\xCF') {  // ╧
            continue;
        } else {
            out += ch == '=' || ch == '_' ? ' ' : ch;
        }
    }
    return out;
}

std::string seconds_text(double seconds) {
    const std::string tag = time_tag(seconds);
    return tag.substr(1, tag.size() - 2);
}

std::string hundredths_text(double seconds) {
    const long h = std::lround(seconds * 100);
    std::string out = std::to_string(h / 100) + ",";
    return out + (h % 100 < 10 ? "0" : "") + std::to_string(h % 100);
}

std::string speed_text(double speed) {
    if (speed == 0.75) return "x0,75";
    if (speed == 0.5) return "x0,5 ";
    return "x1   ";
}

struct Line {
    int source = 0;    // the file's line
    std::string text;  // as read aloud, code page 437
};

// The exercise's text lines in the file's order, one each; false when a
// line is sung at several times (a chorus of lyrics), which a single pass
// can't mark.
bool lines_of(const Exercise& ex, std::vector<Line>& lines, int& repeated) {
    lines.clear();
    for (std::size_t i = 0; i < ex.model_lines.size(); ++i)
        lines.push_back({ex.line_sources[i], spoken_text(ex.model_lines[i])});
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.source < b.source; });
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].source == lines[i - 1].source) {
            repeated = lines[i].source;
            return false;
        }
    return true;
}

struct Preparation {
    Preparation(con::Console& console, Run& r, double allowance)
        : c(console), run(r), reaction(allowance) {}

    con::Console& c;
    Run& run;
    double reaction;
    std::vector<Line> lines;
    std::vector<double> tags;
    std::string old_bytes;

    bool from_microphone = false;  // no recording: the teacher's voice is recorded
    bool capturing = false;
    bool no_microphone = false;
    std::vector<std::int16_t> captured;

    std::string message;
    con::Colour message_colour = con::colour::Yellow;
    bool asking_leave = false;
    std::string status_shown;

    con::Player* player() { return run.lesson.player.get(); }
    const Exercise& exercise() const { return *run.lesson.exercise; }

    void say(const std::string& text, con::Colour colour = con::colour::Yellow) {
        message = text;
        message_colour = colour;
    }

    // The samples heard by the microphone since the last look.
    void drain() {
        if (!capturing) return;
        std::int16_t piece[4096];
        for (;;) {
            const std::size_t n = c.platform().capture_take(piece, std::size(piece));
            if (n == 0) break;
            const std::size_t room = kMaxCaptured - captured.size();
            captured.insert(captured.end(), piece, piece + std::min(n, room));
            if (n >= room) {
                stop_capture();
                say(kTooLong, con::colour::LightRed);
                draw();
                break;
            }
        }
    }

    void stop_capture() {
        if (!capturing) return;
        c.platform().capture_stop();
        capturing = false;
    }

    // Where the recording is now, on its own time line.
    double now_on_recording() {
        if (from_microphone) return static_cast<double>(captured.size()) / con::kPcmRate;
        return player() ? player()->position() : 0;
    }

    std::string status() {
        if (from_microphone) {
            if (no_microphone) return con::cp437("Micro absent");
            return (capturing ? con::cp437("■ Enregistrement ") : con::cp437("Micro prêt      ")) +
                   seconds_text(now_on_recording());
        }
        con::Player& p = *player();
        std::string out(1, p.playing() ? '\x10' : '\xBA');
        return out + " " + seconds_text(p.position()) + " / " + seconds_text(p.length()) + "  " +
               speed_text(p.speed());
    }

    void tend() {
        if (player()) player()->pump();
        drain();
        const std::string shown = status();
        if (shown == status_shown) return;
        status_shown = shown;
        con::keeping_cursor(c, [&] {
            c.set_colours(con::colour::White, con::colour::Black);
            c.move_cursor(3, 1);
            c.write_text(shown);
            c.write_spaces(kWidth - static_cast<int>(shown.size()));
        });
    }

    void write_cut(int row, const std::string& text) {
        c.move_cursor(row, 1);
        c.write_text(text.size() > kWidth ? text.substr(0, kWidth) : text);
    }

    // Rows of a line wrapped at 40 columns, at most `rows` of them (the
    // last one ends with "..." when the line goes on).
    void write_wrapped(int row, int rows, const std::string& text) {
        std::vector<std::string> pieces = con::wrap_line(text, kWidth);
        if (static_cast<int>(pieces.size()) > rows) {
            pieces.resize(static_cast<std::size_t>(rows));
            std::string& last = pieces.back();
            if (last.size() > kWidth - 3) last.resize(kWidth - 3);
            last += "...";
        }
        for (std::size_t i = 0; i < pieces.size(); ++i)
            write_cut(row + static_cast<int>(i), pieces[i]);
    }

    void legend(int row, std::initializer_list<const char*> parts) {
        c.move_cursor(row, 1);
        bool key = true;
        for (const char* part : parts) {
            c.set_colours(key ? con::colour::LightCyan : con::colour::Cyan);
            c.write_text(con::cp437(part));
            key = !key;
        }
    }

    void draw() {
        c.set_colours(con::colour::LightGrey, con::colour::Black);
        c.clear_screen();
        c.set_colours(con::colour::Yellow);
        write_cut(1, kHeading + exercise().title);
        const std::size_t count = lines.size(), at = tags.size();
        c.set_colours(con::colour::LightCyan);
        write_cut(2, at < count ? "Ligne " + std::to_string(at + 1) + " / " + std::to_string(count)
                                : kAllMarked);
        status_shown.clear();
        if (at < count) {
            c.set_colours(con::colour::White);
            write_wrapped(kLineRow, kLineRows, lines[at].text);
            if (at + 1 < count) {
                c.set_colours(con::colour::Cyan);
                write_cut(kNextRow - 1, kNextLabel);
                c.set_colours(con::colour::LightGrey);
                write_wrapped(kNextRow, kNextRows, lines[at + 1].text);
            }
        } else {
            c.set_colours(con::colour::White);
            write_cut(kLineRow, kWriteNow);
        }
        c.set_colours(con::colour::LightGreen);
        if (!tags.empty()) write_cut(18, kLastTag + time_tag(tags.back()));
        c.set_colours(con::colour::Cyan);
        write_cut(19, kReaction + hundredths_text(reaction) + " s");
        c.set_colours(message_colour);
        write_wrapped(20, 2, message);
        legend(22, {"Espace", " repère   ", "Retour arrière", " annule"});
        legend(23, {"Entrée", " écrire  ", "Échap", " quitter  ", "- +", " délai"});
        if (player()) draw_playback_legend(c, 24, 1);
        c.set_colours(con::colour::LightGrey, con::colour::Black);
        c.move_cursor(21, 40);
        tend();
    }

    void mark() {
        if (tags.size() >= lines.size()) {
            say(kWriteNow);
            return;
        }
        if (from_microphone && !capturing) {
            if (no_microphone || !captured.empty()) return;
            if (!c.platform().capture_start()) {
                no_microphone = true;
                say(kNoMicrophone, con::colour::LightRed);
                return;
            }
            capturing = true;
            tags.push_back(0);
            say(std::string());
            return;
        }
        drain();
        double moment = now_on_recording();
        // The key comes a little after the line starts: so much earlier, as
        // heard at the speed it plays.
        if (capturing) moment -= reaction;
        if (!from_microphone && player()->playing()) moment -= reaction * player()->speed();
        double tag = std::round(std::max(0.0, moment) * 100) / 100;
        if (!tags.empty()) tag = std::max(tag, tags.back());
        tags.push_back(tag);
        say(tags.size() == lines.size() ? kWriteNow : std::string());
    }

    void unmark() {
        if (tags.empty()) return;
        const double was = tags.back();
        tags.pop_back();
        // The line is heard again from just before where it was marked.
        if (!from_microphone) {
            con::Player& p = *player();
            p.rewind();
            p.skip(std::max(0.0, was - kBackBeforeMark));
        }
        say(std::string());
    }

    // The recording made with the microphone is saved beside the exercise,
    // under the name its header gives, else its own name with ".ogg": the
    // name within the exercise's folder.
    std::string recording_name() const {
        const Exercise& ex = exercise();
        if (ex.audio_missing) return ex.audio_name;
        return std::filesystem::path(run.lesson.exercise_path).stem().string() +
               run.lesson.made_recording_extension;
    }

    // The exercise's bytes now (empty when it can't be read).
    std::string bytes_now() const {
        std::ifstream in(run.lesson.exercise_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    bool write() {
        stop_capture();
        // Changed meanwhile (in an editor): its new text is not overwritten.
        if (bytes_now() != old_bytes) {
            say(con::cp437("« " + con::base_name(run.lesson.exercise_path) +
                           " » a changé pendant la préparation : rien n'est écrit."),
                con::colour::LightRed);
            return false;
        }
        // What this attempt writes (a failed one before it is written again).
        run.lesson.prepared_files.clear();
        std::string recorded;
        if (from_microphone && !captured.empty()) {
            // Held to the exercise's folder as it is now: a folder of the
            // name made a link meanwhile leads nowhere else.
            const std::string name = recording_name();
            const std::string folder =
                std::filesystem::path(run.lesson.exercise_path).parent_path().string();
            const con::PathInside inside =
                con::path_inside_folder(folder.empty() ? "." : folder, name);
            if (inside.verdict != con::InsideFolder::file &&
                inside.verdict != con::InsideFolder::new_file) {
                say(con::cp437("« " + con::base_name(name) + " » : hors du dossier, non écrit."),
                    con::colour::LightRed);
                return false;
            }
            con::Recording recording;
            recording.samples = captured;
            const con::Outcome<> saved =
                run.lesson.codec ? run.lesson.codec->save(inside.path, recording)
                                 : con::Outcome<>(con::Failure{"enregistrement impossible ici."});
            if (!saved) {
                say(con::cp437(saved.message()), con::colour::LightRed);
                return false;
            }
            recorded = con::base_name(name);
            run.lesson.prepared_files.push_back(inside.path);
        }
        std::vector<LineTag> placed;
        for (std::size_t i = 0; i < lines.size(); ++i) placed.push_back({lines[i].source, tags[i]});
        const con::Outcome<std::string> bytes =
            retagged_bytes(old_bytes, placed, exercise().tag_only_lines);
        if (!bytes) {
            say(con::cp437(bytes.message()), con::colour::LightRed);
            return false;
        }
        const std::string& path = run.lesson.exercise_path;
        const con::Outcome<> written = write_tagged_exercise(path, old_bytes, *bytes);
        if (!written) {
            say(con::cp437(written.message()), con::colour::LightRed);
            return false;
        }
        run.lesson.prepared_files.push_back(path);
        if (run.lesson.file_written)
            for (const std::string& file : run.lesson.prepared_files) run.lesson.file_written(file);
        // Done: what was written, until a key.
        if (player() && player()->playing()) player()->play_or_pause();
        const std::string name = con::base_name(path);
        c.set_colours(con::colour::LightGrey, con::colour::Black);
        c.clear_screen();
        c.set_colours(con::colour::Yellow);
        write_cut(1, kHeading + exercise().title);
        c.set_colours(con::colour::LightGreen);
        write_cut(5, kWritten + con::cp437(name));
        write_cut(6, "  " + std::to_string(lines.size()) + con::cp437(" lignes, premier repère ") +
                         time_tag(tags.front()));
        c.set_colours(con::colour::LightGrey);
        write_cut(8, kKept + con::cp437(backup_name(name)));
        if (!recorded.empty()) write_cut(9, kRecorded + con::cp437(recorded));
        c.set_colours(con::colour::White);
        write_cut(12, kAnyKey);
        c.drop_typed_keys();
        c.wait_key();
        return true;
    }

    enum class After { Stay, Leave, Written };

    After key(const con::Key& key) {
        if (asking_leave) {
            if (key.is_char('o') || key.is_char('O')) return After::Leave;
            if (key.is_char('n') || key.is_char('N') || key == con::Key::Escape) {
                asking_leave = false;
                say(std::string());
                draw();
            }
            return After::Stay;
        }
        if (key == con::Key::Escape) {
            if (tags.empty() && !capturing) return After::Leave;
            asking_leave = true;
            say(kLeaveAsk, con::colour::White);
        } else if (key == con::Key::Space) {
            mark();
        } else if (key == con::Key::Backspace) {
            unmark();
        } else if (key.is_char('-') || key.is_char('+')) {
            const double step = key.is_char('-') ? -kReactionStep : kReactionStep;
            reaction = std::clamp(std::round((reaction + step) * 100) / 100, 0.0, kMaxReaction);
        } else if (key == con::Key::Enter) {
            const std::size_t left = lines.size() - tags.size();
            if (left > 0) {
                say("Encore " + std::to_string(left) +
                    (left > 1 ? con::cp437(" lignes sans repère.")
                              : con::cp437(" ligne sans repère.")));
            } else if (write()) {
                return After::Written;
            }
        } else if (player() && key.is_extended(con::scan::kUp)) {
            // Up replays from the last mark.
            con::Player& p = *player();
            p.rewind();
            p.skip(tags.empty() ? 0 : tags.back());
            if (!p.playing()) p.play_or_pause();
            return After::Stay;
        } else if (player() && playback_key(run, key, 0)) {
            return After::Stay;
        } else {
            return After::Stay;  // a key the screen does not list
        }
        draw();
        return After::Stay;
    }
};

}  // namespace

std::string preparation_problem(const Lesson& lesson) {
    if (!lesson.exercise || lesson.exercise->built_in)
        return "--preparer : un fichier d'exercice est attendu.";
    std::vector<Line> lines;
    int repeated = 0;
    if (!lines_of(*lesson.exercise, lines, repeated))
        return "« " + lesson.exercise->name + " », ligne " + std::to_string(repeated) +
               " : plusieurs repères sur la ligne (refrain) : à préparer à la main.";
    return std::string();
}

bool prepare_exercise(con::Console& c, Run& run, double reaction) {
    Lesson& lesson = run.lesson;
    lesson.prepared_files.clear();
    Preparation prep(c, run, std::clamp(reaction, 0.0, kMaxReaction));
    int repeated = 0;
    if (!lesson.exercise || !lines_of(*lesson.exercise, prep.lines, repeated)) return false;
    prep.old_bytes = prep.bytes_now();
    ready_player(lesson, c.platform());
    lesson.indicator_row = 0;  // this screen shows its own
    prep.from_microphone = !lesson.player;
    c.set_width(kWidth);
    if (prep.from_microphone) {
        prep.say(kStartRecording);
    } else {
        prep.say(kStartPlaying);
    }
    if (!lesson.opening_remark.empty() && prep.from_microphone)
        prep.say(con::cp437(lesson.opening_remark), con::colour::LightRed);
    prep.draw();
    Preparation::After after = Preparation::After::Stay;
    while (after == Preparation::After::Stay) {
        prep.tend();
        if (const con::Key key = c.read_key_by_next_tick()) after = prep.key(key);
    }
    prep.stop_capture();
    stop_playing(run);
    return after == Preparation::After::Written;
}

}  // namespace soniverb
