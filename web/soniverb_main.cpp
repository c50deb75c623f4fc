// The listening program in a web page, on its built-in song.
#include "console/console.h"
#include "console/web.h"
#include "soniverb/program.h"

int main() {
    auto platform = con::make_web_platform("soniverb");
    con::Console console(*platform);
    soniverb::run_program(console);
    return 0;
}
