#include "console/console.h"
#include "console/terminal.h"
#include "lisorama/frame/program.h"

int main() {
    auto platform = con::make_terminal_platform();
    con::Console console(*platform);
    lisorama::run_program(console);
    return 0;
}
