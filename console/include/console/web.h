// The browser platform: the page's canvas, keys from the page, WebAudio
// square waves, the browser's print dialog and files kept in the browser's
// storage (see web/pc.js, which the page carries).
#pragma once

#include <memory>
#include <string>

#include "console/platform.h"

namespace con {

// The platform of a page built with emscripten (-sASYNCIFY): every wait
// yields to the browser. `program` names the program's own storage on the
// page ("lisorama", "soniverb"); its excerpt files are kept there.
std::unique_ptr<Platform> make_web_platform(const std::string& program);

}  // namespace con
