// The first parallel printer of the terminal backend: a text file (by
// default LPT1.TXT in the current folder, written as the programs' other
// text files are: files.h), a device, a command such as lp, or a PDF file
// (pdf_printer.h) whose pages are the jobs.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "pdf_printer.h"
#include "settings.h"

namespace con::terminal {

class Printer {
  public:
    explicit Printer(PrinterSetting setting, TextFiles files = TextFiles::Utf8);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Send bytes. False when the destination is missing or failed: a file
    // that cannot be written, a device that cannot be opened or written, a
    // command that cannot be started, stopped reading, or failed with the
    // previous job.
    bool print(std::string_view bytes);

    // What was printed since the last wait for a key is one job: one page
    // of a PDF destination, written out here. A command destination
    // receives it as one job: its input closes here and the command finishes
    // in the background (it is never waited for: a stalled print server must
    // not stop the program); a command that ended in failure is reported by
    // the next print. Commands still running when the printer goes are left
    // to finish on their own.
    void end_job();

    // Whether commands of finished jobs are still running (those that ended
    // are collected here, their failures kept for the next print).
    bool jobs_running();

  private:
    bool print_file(std::string_view bytes);
    bool print_device(std::string_view bytes);
    bool print_command(const std::string& text);
    bool start_command();
    void abandon_job();
    void collect_jobs();

    PrinterSetting setting_;
    TextFiles files_;
    std::optional<TextLayout> file_layout_;  // the text file's, from the first print
    std::unique_ptr<PdfPrinter> pdf_;
    int device_fd_ = -1;
    int job_fd_ = -1;  // the command's input while a job is open
    pid_t job_pid_ = -1;
    std::vector<pid_t> running_;  // commands of closed jobs, not yet ended
    bool job_failed_ = false;
};

}  // namespace con::terminal
