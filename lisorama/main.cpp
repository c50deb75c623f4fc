/*
 * Turns the command line into one run of the program. Help, version and usage errors end at once;
 * otherwise the encoding is checked, then the path is listed as a folder or loaded as a single
 * document. Only after that is the terminal opened and control given to run_folder or run_program,
 * so refusals are still printed on an ordinary screen.
 */
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/terminal.h"
#include "console/text_file.h"
#include "lisorama/frame/command_line.h"
#include "lisorama/frame/document_file.h"
#include "lisorama/frame/program.h"

namespace {

int refuse(const std::string& message) {
    con::say_problem(message);
    return lisorama::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    using lisorama::CommandLine;
    // argv[0], the program's own name, is left out.
    const CommandLine cl =
        lisorama::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    switch (cl.action) {
        case CommandLine::Action::help:
            std::fputs(con::for_terminal(lisorama::help_text()).c_str(), stdout);
            return lisorama::kExitNormal;
        case CommandLine::Action::version:
            std::fputs(con::for_terminal(lisorama::version_text()).c_str(), stdout);
            return lisorama::kExitNormal;
        case CommandLine::Action::usage_error:
            return refuse(cl.error);
        case CommandLine::Action::run:
            break;
    }
    // Checked before the path, so an unknown encoding is refused even when no document is named.
    if (!cl.encoding.empty() && !con::encoding_known(cl.encoding)) {
        con::TextRead unknown;
        unknown.failure = con::TextFailure::unknown_encoding;
        return refuse(con::failure_message(unknown, cl.encoding));
    }

    // Everything that can go wrong with the document is said before the
    // screen starts.
    std::optional<lisorama::OpenedDocument> document;
    std::vector<std::string> folder;
    const bool from_folder = !cl.path.empty() && con::path_kind(cl.path) == con::PathKind::folder;
    if (from_folder) {
        con::Outcome<std::vector<std::string>> listed = lisorama::list_documents(cl.path);
        if (!listed) return refuse(listed.message());
        folder = std::move(*listed);
    } else if (!cl.path.empty()) {
        con::Outcome<lisorama::OpenedDocument> load =
            lisorama::load_document_file(cl.path, cl.encoding);
        if (!load) return refuse(load.message());
        document = std::move(*load);
    }

    // Kept in a local of main because the console works on it until the run ends.
    auto platform = con::make_terminal_platform();
    if (!platform) {
        con::say_problem(platform.message());
        return lisorama::kExitNoTerminal;
    }
    con::Console console(**platform);
    if (from_folder)
        lisorama::run_folder(console, cl.path, folder, cl.encoding);
    else
        lisorama::run_program(console, document ? &*document : nullptr);
    return lisorama::kExitNormal;
}
