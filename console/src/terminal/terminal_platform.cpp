#include <cstdio>
#include <cstdlib>

#include "console/terminal.h"

namespace con {

std::unique_ptr<Platform> make_terminal_platform() {
    std::fputs("the terminal backend is not built yet\n", stderr);
    std::exit(1);
}

}  // namespace con
