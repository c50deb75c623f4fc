#include "lisorama/activities.h"
#include "lisorama/frame/run.h"

namespace lisorama {

// Not built yet: back to the menu at once.
void run_cloze(Run& /*run*/) {}

}  // namespace lisorama
