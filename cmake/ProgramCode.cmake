# The programs' own code is portable: it talks to the console model only, and
# only a program's main.cpp chooses a backend. add_program_library() builds a
# program's code (everything under its folder but main.cpp) into a library on
# console_model. The backends' headers are not on that library's include path
# (console/CMakeLists.txt), so the compiler refuses them; what no include path
# can hide is checked here at configure time: the terminal, sound and printer
# libraries' own headers (in the system's include folder) and a path into the
# console's sources (the programs include their own headers from the source
# root). check_program_sources() makes the checked files configure
# dependencies, so the check runs again when one changes.

set(PROGRAM_CODE_FORBIDDEN_INCLUDES
  "console/src/"
  "n?cursesw?/"
  "n?cursesw?\\.h"
  "ncurses_dll\\.h"
  "term\\.h"
  "SDL2?/"
  "SDL[A-Za-z_]*\\.h"
  "alsa/"
  "sndfile\\.hh?"
  "soundtouch/"
  "cairo/"
  "cairo[A-Za-z_-]*\\.h")

function(check_program_sources)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
  list(JOIN PROGRAM_CODE_FORBIDDEN_INCLUDES "|" forbidden)
  set(offences "")
  foreach(source IN LISTS ARGN)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]*/)?(${forbidden})")
        file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${source}")
        string(STRIP "${line}" line)
        string(APPEND offences "\n  ${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
  if(offences)
    message(FATAL_ERROR
      "Program code must use the console model only; a terminal, sound or "
      "printer library header may be included by a program's main.cpp alone. "
      "Offending includes:${offences}")
  endif()
endfunction()

# add_program_library(<name> <folder>): every .cpp and .h under <folder>
# except its main.cpp.
function(add_program_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.h")
  list(FILTER sources EXCLUDE REGEX "^${folder}/main\\.cpp$")
  check_program_sources(${sources})
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  add_library(${name} STATIC ${compiled})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC console_model)
  # The version both programs give (--version), the project's own.
  target_compile_definitions(${name} PRIVATE PROGRAM_VERSION="${PROJECT_VERSION}")
endfunction()
