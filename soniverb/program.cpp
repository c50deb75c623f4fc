#include "soniverb/program.h"

namespace soniverb {

void run_program(con::Console& console) { console.end_program(); }

}  // namespace soniverb
