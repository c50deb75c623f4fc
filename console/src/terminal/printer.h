// The first parallel printer of the terminal backend: a text file (by
// default LPT1.TXT in the current folder), a device, or a command such as lp.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "settings.h"

namespace con::terminal {

// Printer bytes (code page 437, lines ended by CR LF) as UTF-8 text for a
// person: each byte as its glyph, CR LF as LF (a CR is dropped), tab and form
// feed kept.
std::string printer_text(std::string_view bytes);

class Printer {
  public:
    explicit Printer(PrinterSetting setting) : setting_(std::move(setting)) {}
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Send bytes. False when the destination is missing or failed: a file
    // that cannot be written, a device that cannot be opened or written, a
    // command that cannot be started, stopped reading, or failed with the
    // previous job.
    bool print(std::string_view bytes);

    // A command destination receives what was printed since the last wait
    // for a key as one job: its input closes here, and a command that ended
    // in failure is reported by the next print.
    void end_job();

  private:
    bool print_file(const std::string& text);
    bool print_device(std::string_view bytes);
    bool print_command(const std::string& text);
    bool start_command();

    PrinterSetting setting_;
    int device_fd_ = -1;
    int job_fd_ = -1;  // the command's input while a job is open
    pid_t job_pid_ = -1;
    bool job_failed_ = false;
};

}  // namespace con::terminal
