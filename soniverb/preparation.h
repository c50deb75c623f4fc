// The teacher's preparation of an exercise (soniverb --preparer EXERCICE):
// its lines shown one at a time, large, while the recording plays (or while
// the microphone records the teacher reading them), Space marking where
// each line starts; the exercise is then written with its time tags, and a
// recording made meanwhile saved beside it.
#pragma once

#include <string>

#include "console/console.h"
#include "soniverb/run_state.h"

namespace soniverb {

// The reaction allowance taken off each mark by default, in seconds, and
// the most it may be.
constexpr double kDefaultReaction = 0.2;
constexpr double kMaxReaction = 2.0;

// Why the opened exercise can't be prepared here (French, UTF-8); empty
// when it can.
std::string preparation_problem(const Lesson& lesson);

// The preparation screen, until the exercise is written (true) or the
// teacher leaves without writing anything (false).
bool prepare_exercise(con::Console& c, Run& run, double reaction);

}  // namespace soniverb
