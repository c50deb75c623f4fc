// The reading program in a web page, on its built-in document.
#include "console/console.h"
#include "console/web.h"
#include "lisorama/frame/program.h"

int main() {
    auto platform = con::make_web_platform("lisorama");
    con::Console console(*platform);
    lisorama::run_program(console);
    return 0;
}
