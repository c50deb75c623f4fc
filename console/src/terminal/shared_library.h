// The functions the terminal backend takes from shared libraries it opens
// only when they are first needed (dlopen), so that a machine without one
// still starts.
#pragma once

#include <dlfcn.h>

namespace con::terminal {

// Sets function to the library's symbol of that name; false when it has none.
template <typename T>
bool look_up(void* library, const char* name, T& function) {
    function = reinterpret_cast<T>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace con::terminal
