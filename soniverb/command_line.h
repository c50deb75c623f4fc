// What soniverb is asked to do by its command line:
//
//   soniverb                    the built-in demonstration
//   soniverb FICHIER            an exercise (a text or .lrc file)
//   soniverb DOSSIER            the exercises of a folder, to choose from
//   --test                      test mode, whatever the exercise says
//   --results FICHIER           the result file (--results=FICHIER too)
//   --preparer EXERCICE         the teacher tags the exercise's lines (and
//                               records them when it has no recording)
//   --reaction SECONDES         the allowance taken off each tag (0 to 2)
//   --bilan [FICHIER.csv|DOSSIER...]
//                               the class's results from these result files
//                               (a folder's .csv result files; none: the
//                               current folder's)
//   -h/--help, -V/--version
#pragma once

#include <string>
#include <vector>

namespace soniverb {

struct CommandLine {
    enum class Action { Run, Help, Version, Fail };
    Action action = Action::Run;
    std::string path;  // the exercise or its folder; empty: the built-in song
    bool test = false;
    std::string results;                    // the result file named; empty: none
    bool prepare = false;                   // --preparer: the exercise's preparation screen
    double reaction = -1;                   // --reaction; negative: the default
    bool class_results = false;             // --bilan
    std::vector<std::string> result_files;  // its files and folders
    std::string problem;                    // for Fail: one French line (UTF-8)
};

CommandLine read_command_line(const std::vector<std::string>& args);

// UTF-8 texts for the standard output.
std::string help_text();
std::string version_text();

}  // namespace soniverb
