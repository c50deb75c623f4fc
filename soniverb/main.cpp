#include "console/console.h"
#include "console/terminal.h"
#include "soniverb/program.h"

int main() {
    auto platform = con::make_terminal_platform();
    con::Console console(*platform);
    soniverb::run_program(console);
    return 0;
}
