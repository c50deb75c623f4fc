// lisorama's command line: a document or a folder of documents to open, the
// encoding of the files, and the help and version texts.
#pragma once

#include <string>
#include <vector>

namespace lisorama {

struct CommandLine {
    enum class Action { run, help, version, usage_error };
    Action action = Action::run;
    std::string path;      // the file or folder named; empty for the built-in fable
    std::string encoding;  // empty: UTF-8, or Windows-1252 for a file that is not UTF-8
    std::string error;     // for usage_error: one French line (UTF-8)
};

// The arguments after the program's name.
CommandLine parse_command_line(const std::vector<std::string>& args);

// The texts printed for --help and --version (UTF-8, ending with a line end).
std::string help_text();
std::string version_text();

// Exit statuses.
constexpr int kExitNormal = 0;
constexpr int kExitNoTerminal = 1;  // not in a terminal, or one that can't be used
constexpr int kExitUsage = 2;       // a usage error, or a document that can't be used

}  // namespace lisorama
