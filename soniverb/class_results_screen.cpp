// The class's results at a glance: every learner's sessions, last and best
// percentage and time, then the words most often failed, on pages of the
// program's information look; I prints the whole report, F adds it to a
// text file beside the result files.
#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/colour.h"
#include "console/cp437.h"
#include "console/file_names.h"
#include "console/files.h"
#include "console/text_file.h"
#include "soniverb/class_results.h"
#include "soniverb/screen_texts.h"
#include "soniverb/screens.h"

namespace soniverb {

namespace {

// The title is on row 1, and row 24, just below the last page row, takes messages and the name
// being typed.
constexpr int kFirstRow = 3;
constexpr int kPageRows = 21;  // rows 3 to 23
constexpr int kMessageRow = 24;

// What tells one file from another, whatever way it is named: its real path
// (the name itself when that can't be found).
std::string file_key(const std::string& path) {
    // With a null buffer realpath allocates its result, so key copies it before it is freed; free
    // accepts the null of a failure. A link and the file it leads to get the same key.
    char* real = ::realpath(path.c_str(), nullptr);
    const std::string key = real ? real : path;
    std::free(real);
    return key;
}

// The report's lines on pages: a page that goes on with the learners or the
// words starts with their heading again (the title says "(suite)"), a heading never ends a page,
// and no page starts with an empty line.
std::vector<std::vector<ReportLine>> pages_of(const std::vector<ReportLine>& lines) {
    using Kind = ReportLine::Kind;
    // One page to begin with, so pages.back() is valid and even an empty report has a page to
    // draw.
    std::vector<std::vector<ReportLine>> pages(1);
    std::optional<ReportLine> heading;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ReportLine& line = lines[i];
        if (line.kind == Kind::Heading) heading = line;
        // With 20 lines on the page one row is left, and a heading there would be parted from its
        // rows. For example, the title, one row of exercises, an empty line and the heading take 4
        // rows, 17 learners fill the page, and the 18th opens page 2 under the repeated heading.
        const bool last_row = pages.back().size() + 1 == kPageRows;
        const bool full = pages.back().size() >= kPageRows;
        if (full || (last_row && line.kind == Kind::Heading)) {
            pages.emplace_back();
            if (line.kind == Kind::Blank) continue;
            // The parts are compared so that a row doesn't get the heading of another section.
            if (line.kind == Kind::Row && heading && heading->part == line.part)
                pages.back().push_back(*heading);
        }
        pages.back().push_back(line);
    }
    return pages;
}

// The report as printed and saved: its title, then every line.
std::vector<std::string> report_text(const std::vector<ReportLine>& lines) {
    std::vector<std::string> out{texts::kClassResultsTitle + " - " + texts::kTitle, ""};
    for (const ReportLine& line : lines) out.push_back(line.text);
    for (std::string& text : out)
        while (!text.empty() && text.back() == ' ') text.pop_back();
    // The empty line at the end separates this report from one added to the same file later.
    out.emplace_back();
    return out;
}

// The constructor reads all the files and keeps the report twice: whole in lines, for the printer
// and the saved file, and cut up in pages, for the screen. After that run_screen works from these
// alone, so later changes to the files don't show. The console and the run are held by reference
// and must outlive the object.
class ClassResultsScreen {
  public:
    ClassResultsScreen(con::Console& console, Run& the_run, const std::vector<std::string>& files,
                       const std::string& save_folder)
        : c(console), run(the_run), folder(save_folder) {
        std::vector<ResultFileRead> read;
        std::vector<std::string> problems;
        std::set<std::string> seen;  // a file named twice counts once
        for (const std::string& path : files) {
            // Reading a file twice would double its sessions in the sums. The path given first is
            // the one used.
            if (!seen.insert(file_key(path)).second) continue;
            con::Outcome<ResultFileRead> file = read_result_file(path);
            if (file)
                read.push_back(std::move(*file));
            else
                problems.push_back(file.message());
        }
        lines = report_lines(gather_results(read));
        // A file that could not be read is named after the summary.
        std::size_t at = 1;
        // Index 1 is just below the title, which report_lines puts first, and raising it each time
        // keeps the problems in the order of the files. pages_of must come after this loop for
        // these rows to be on the pages.
        for (const std::string& problem : problems) {
            // Converted before it is cut: in UTF-8 the cut could fall inside a character.
            std::string text = con::cp437(problem);
            if (text.size() > 80) text.resize(80);
            lines.insert(lines.begin() + static_cast<long>(at++),
                         ReportLine{ReportLine::Kind::Row, text, 0});
        }
        pages = pages_of(lines);
    }

    void run_screen() {
        std::size_t page = 0;
        draw(page);
        for (;;) {
            const con::Key key = c.wait_key();
            if (key == con::Key::Enter || key == con::Key::Escape) return;
            const bool next = key.is_extended(con::scan::kRight) ||
                              key.is_extended(con::scan::kPageDown) || key.is_char('6') ||
                              key == con::Key::Space;
            const bool back = key.is_extended(con::scan::kLeft) ||
                              key.is_extended(con::scan::kPageUp) || key.is_char('4');
            // At the first or last page the key does nothing; the pages don't go round.
            if (next && page + 1 < pages.size()) {
                draw(++page);
            } else if (back && page > 0) {
                draw(--page);
            } else if (key.is_letter_ci('I')) {
                // message takes its text by reference, so it reads print_outcome after print() has
                // set it, whichever argument is evaluated first. Taken by value, the text could be
                // the old one.
                message(print() ? con::colour::White : con::colour::LightRed, print_outcome);
            } else if (key.is_letter_ci('F')) {
                save();
            }
        }
    }

  private:
    con::Console& c;
    Run& run;
    std::string folder;
    std::vector<ReportLine> lines;
    std::vector<std::vector<ReportLine>> pages;
    std::string print_outcome;

    con::Colour background() const { return run.colours.background; }

    void draw(std::size_t page) {
        c.set_width(80);
        c.set_colours(con::colour::LightGrey, background());
        c.clear_screen();
        con::write_at(c, 1, 1, con::colour::Yellow, background(), texts::kClassResultsTitle);
        if (page > 0)
            con::write_at(c, 1, 19, con::colour::LightGrey, background(), texts::kContinued);
        if (pages.size() > 1) {
            // The number ends in column 80: "page 2/3" has 8 characters and starts in column 81 -
            // 8 = 73.
            const std::string number =
                "page " + std::to_string(page + 1) + "/" + std::to_string(pages.size());
            con::write_at(c, 1, 81 - static_cast<int>(number.size()), con::colour::LightGrey,
                          background(), number);
        }
        int row = kFirstRow;
        for (const ReportLine& line : pages[page]) {
            const con::Colour colour =
                line.kind == ReportLine::Kind::Row ? con::colour::LightGrey : con::colour::White;
            if (!line.text.empty()) con::write_at(c, row, 1, colour, background(), line.text);
            ++row;
        }
        soniverb::footer_item(c, run, 2, run.glyphs.enter_glyph, texts::kForMenu);
        soniverb::footer_item(c, run, 17, texts::kPrinterKey, texts::kForPrinter);
        soniverb::footer_item(c, run, 37, texts::kFileKey, texts::kForFile);
        // Back and next are offered only when run_screen would act on them.
        if (page > 0) soniverb::footer_item(c, run, 54, texts::kLeftArrowGlyph, texts::kForBack);
        if (page + 1 < pages.size())
            soniverb::footer_item(c, run, 66, run.glyphs.right_arrow_glyph, texts::kForNext);
        c.set_colours(con::colour::LightGrey, background());
        c.move_cursor(kMessageRow, 1);
    }

    void message(con::Colour colour, const std::string& text) {
        c.move_cursor(kMessageRow, 1);
        c.set_colours(con::colour::LightGrey, background());
        // Blanks as many columns as a message can fill, so nothing is left of a longer one before
        // it.
        c.write_text(std::string(79, ' '));
        con::write_at(c, kMessageRow, 1, colour, background(), text.substr(0, 79));
        c.set_colours(con::colour::LightGrey, background());
    }

    bool print() {
        for (const std::string& line : report_text(lines)) {
            // Stops at the first line that fails; the lines before it have already been sent. Both
            // ways out set print_outcome, which run_screen shows next.
            if (!c.print_text(line) || !c.print_end_line()) {
                print_outcome = texts::kPrintFailed;
                return false;
            }
        }
        print_outcome = texts::kPrinted;
        return true;
    }

    // A name typed on the message row (code page 437); none for Escape.
    std::optional<std::string> ask_name() {
        message(con::colour::White, texts::kSaveName);
        const int column = 1 + static_cast<int>(texts::kSaveName.size());
        // Columns left for the name and the cursor, so the prompt must stay shorter than 79. With
        // a prompt of 20 characters room is 59, and the test below stops the name at 58, in
        // columns 21 to 78.
        const std::size_t room = 79 - texts::kSaveName.size();
        std::string name;
        c.move_cursor(kMessageRow, column);
        for (;;) {
            const con::Key key = c.wait_key();
            if (key == con::Key::Escape) return std::nullopt;
            if (key == con::Key::Enter) return name.empty() ? texts::kDefaultSaveName : name;
            if (key == con::Key::Backspace) {
                if (name.empty()) continue;
                name.pop_back();
                // Writing the space over the last letter moves the cursor on, so it is put back a
                // second time.
                c.move_cursor(kMessageRow, column + static_cast<int>(name.size()));
                c.write_text(" ");
                c.move_cursor(kMessageRow, column + static_cast<int>(name.size()));
                continue;
            }
            if (!key.is_char() || key.code() < 32 || name.size() + 1 >= room) continue;
            name += static_cast<char>(key.code());
            c.set_colours(con::colour::Yellow, background());
            c.write_text(key.text());
            c.set_colours(con::colour::LightGrey, background());
        }
    }

    void save() {
        const std::optional<std::string> typed = ask_name();
        if (!typed) {
            message(con::colour::LightGrey, "");
            return;
        }
        // Only a text file of the results' folder: no folder in the name, no
        // hidden file, ".txt" added when the name doesn't end so.
        std::string name = con::file_name_on_disk(*typed);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        // The tests are made on the converted name, the one that goes to the disk. A bare ".txt"
        // is refused for its first character.
        if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos ||
            name.find('\\') != std::string::npos) {
            message(con::colour::LightRed, texts::kSaveNameRefused);
            return;
        }
        // Compared in lower case: "Bilan.TXT" stays as it is, while "bilan.csv" becomes
        // "bilan.csv.txt" and so can't name the .csv file itself.
        std::string ending = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
        for (char& ch : ending)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (ending != ".txt") name += ".txt";
        const con::PathInside inside = con::path_inside_folder(folder.empty() ? "." : folder, name);
        const std::string shown = con::cp437("« ") + con::file_name_cp437(name) + con::cp437(" »");
        // Only these two verdicts go on to the writing, which then uses inside.path and not the
        // typed name.
        if (inside.verdict != con::InsideFolder::file &&
            inside.verdict != con::InsideFolder::new_file) {
            message(con::colour::LightRed, shown + texts::kSaveRefused);
            return;
        }
        con::AppendFile file;
        // After a first failure the && skips the remaining writes and the close. The close counts
        // too: the report is announced as saved only when it has succeeded.
        bool written = file.open(inside.path);
        for (const std::string& line : report_text(lines))
            written = written && file.write(line + "\r\n");
        written = written && file.close();
        if (written)
            message(con::colour::White, texts::kSaved + shown + ".");
        else
            message(con::colour::LightRed, shown + texts::kSaveFailed);
    }
};

}  // namespace

// A results folder set for the lesson is searched alone; otherwise the current folder, the
// lesson's and the exercise's are searched in that order. These may be the same folder, so a file
// found again is dropped and keeps the path it was first found by.
std::vector<std::string> class_result_files(const Lesson& lesson) {
    std::vector<std::string> folders;
    if (!lesson.results_folder.empty()) {
        folders.push_back(lesson.results_folder);
    } else {
        folders.push_back(".");
        if (!lesson.folder.empty()) folders.push_back(lesson.folder);
        if (lesson.exercise && !lesson.exercise_path.empty())
            folders.push_back(folder_of(lesson.exercise_path));
    }
    std::vector<std::string> files;
    std::set<std::string> seen;  // each file once, whatever way it is named
    const auto add = [&](const std::string& path) {
        if (seen.insert(file_key(path)).second) files.push_back(path);
    };
    for (const std::string& folder : folders)
        for (const std::string& path : result_files_in(folder)) add(path);
    // The lesson's own result file may lie outside these folders or lack the .csv ending, so it is
    // tried by itself.
    const std::string own = lesson.results_path();
    if (!own.empty() && looks_like_result_file(own)) add(own);
    return files;
}

Next show_class_results(con::Console& c, Run& run, const std::vector<std::string>& files,
                        const std::string& folder, Next after) {
    // The files are read here, before anything is drawn. Once the screen is left, the run's
    // colours are put back for what follows, and `after` is returned unchanged.
    ClassResultsScreen screen(c, run, files, folder);
    screen.run_screen();
    c.set_colours(run.colours.text_colour, run.colours.background);
    c.clear_screen();
    return after;
}

}  // namespace soniverb
