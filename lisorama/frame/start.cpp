#include "lisorama/frame/program.h"
#include "lisorama/frame/run.h"

namespace lisorama {

void run_program(con::Console& console) {
    Run run(console);
    console.end_program();
}

}  // namespace lisorama
