#include "printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "console/cp437.h"
#include "console/files.h"
#include "write_all.h"

namespace con::terminal {

namespace {

// A command's input is written with a limit: a command that stops reading
// without ending (a stalled print server) fails the print instead of holding
// the program.
constexpr int kCommandWriteLimitMs = 2000;

}  // namespace

Printer::Printer(PrinterSetting setting, TextFiles files)
    : setting_(std::move(setting)), files_(files) {
    if (setting_.kind == PrinterSetting::Kind::Pdf)
        pdf_ = std::make_unique<PdfPrinter>(setting_.path);
}

Printer::~Printer() {
    if (pdf_) pdf_->end_page();
    // Commands still running are not waited for: they finish on their own.
    if (job_fd_ >= 0) close(job_fd_);
    if (device_fd_ >= 0) close(device_fd_);
}

bool Printer::print(std::string_view bytes) {
    switch (setting_.kind) {
        case PrinterSetting::Kind::File:
            return print_file(bytes);
        case PrinterSetting::Kind::Device:
            return print_device(bytes);
        case PrinterSetting::Kind::Command:
            return print_command(utf8_text(bytes));
        case PrinterSetting::Kind::Pdf:
            return pdf_->print(bytes);
    }
    return false;
}

namespace {

// Whether the printer's file is an ordinary file (or not there yet), looked
// at without waiting: a FIFO or a device named as the printer's file would
// hold the program at the first page.
bool ordinary_or_missing(const std::string& path) {
    int fd;
    do {
        fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    // (A FIFO nobody reads: ENXIO; a file that may not be written is
    // refused again by the append.)
    if (fd < 0) return errno == ENOENT || errno == EACCES || errno == EROFS;
    struct stat st {};
    const bool ordinary = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return ordinary;
}

}  // namespace

bool Printer::print_file(std::string_view bytes) {
    if (!ordinary_or_missing(setting_.path)) return false;
    // Opened for each piece, so the file can be read while the program runs;
    // its layout is that of the file at the run's first print, so that one
    // run never mixes two.
    if (!file_layout_) file_layout_ = layout_for_file(setting_.path, files_);
    AppendFile file;
    return file.open(setting_.path, *file_layout_) && file.write(bytes) && file.close();
}

bool Printer::print_device(std::string_view bytes) {
    if (device_fd_ < 0) {
        // Without waiting: a device or a FIFO nobody reads is a printer that
        // is not there (ENXIO), and a device that stops taking bytes fails
        // the print after a while instead of holding the program.
        device_fd_ = open(setting_.path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (device_fd_ < 0) return false;
    }
    if (write_all(device_fd_, bytes, kCommandWriteLimitMs)) return true;
    close(device_fd_);  // opened again next time: the printer may be back
    device_fd_ = -1;
    return false;
}

bool Printer::start_command() {
    if (setting_.argv.empty()) return false;
    // A command that stops reading must fail the write, not end the program.
    signal(SIGPIPE, SIG_IGN);
    int input[2];
    int status_pipe[2];
    if (pipe2(input, O_CLOEXEC) != 0) return false;
    if (pipe2(status_pipe, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return false;
    }
    std::vector<char*> argv;
    for (auto& a : setting_.argv) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {input[0], input[1], status_pipe[0], status_pipe[1]}) close(fd);
        return false;
    }
    if (pid == 0) {
        // The command's own messages must not reach the screen.
        const int null_fd = open("/dev/null", O_RDWR);
        dup2(input[0], STDIN_FILENO);
        if (null_fd >= 0) {
            dup2(null_fd, STDOUT_FILENO);
            dup2(null_fd, STDERR_FILENO);
        }
        signal(SIGPIPE, SIG_DFL);
        // A session of its own: the end of the terminal or of the program
        // does not end a print job on its way.
        setsid();
        execvp(argv[0], argv.data());
        const int err = errno;
        (void)!write(status_pipe[1], &err, sizeof err);
        _exit(127);
    }
    close(input[0]);
    close(status_pipe[1]);
    int err = 0;
    ssize_t n;
    do {
        n = read(status_pipe[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    close(status_pipe[0]);
    if (n > 0) {  // the command could not be started
        close(input[1]);
        waitpid(pid, nullptr, 0);
        return false;
    }
    // Written with a limit (see write_all).
    fcntl(input[1], F_SETFL, fcntl(input[1], F_GETFL) | O_NONBLOCK);
    job_fd_ = input[1];
    job_pid_ = pid;
    return true;
}

bool Printer::print_command(const std::string& text) {
    collect_jobs();
    if (job_failed_) {
        job_failed_ = false;
        return false;
    }
    if (job_fd_ < 0 && !start_command()) return false;
    // A command that has already ended no longer reads its input.
    int status = 0;
    if (waitpid(job_pid_, &status, WNOHANG) == job_pid_) {
        close(job_fd_);
        job_fd_ = -1;
        job_pid_ = -1;
        return false;
    }
    if (write_all(job_fd_, text, kCommandWriteLimitMs)) return true;
    abandon_job();
    return false;
}

void Printer::abandon_job() {
    close(job_fd_);
    job_fd_ = -1;
    running_.push_back(job_pid_);
    job_pid_ = -1;
    collect_jobs();
    job_failed_ = false;  // this print is reported as failed already
}

void Printer::end_job() {
    if (pdf_) pdf_->end_page();  // a failure is said by the next print
    if (job_fd_ >= 0) {
        close(job_fd_);
        job_fd_ = -1;
        running_.push_back(job_pid_);
        job_pid_ = -1;
    }
    collect_jobs();
}

void Printer::collect_jobs() {
    for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(*it, &status, WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) {
            ++it;
            continue;
        }
        if (r < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) job_failed_ = true;
        it = running_.erase(it);
    }
}

bool Printer::jobs_running() {
    collect_jobs();
    return !running_.empty();
}

}  // namespace con::terminal
