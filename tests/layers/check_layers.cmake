# Each target sees the backends it links and no other: a file including a
# backend's header compiles with the include directories of a target that
# links that backend, and fails, for want of the header, with those of any
# other. Run by CTest (tests/CMakeLists.txt) with
#   COMPILER    the C++ compiler
#   TARGETS     a file setting <target>_INCLUDES for each target checked
#   WORK_DIR    a folder for the probe files
cmake_minimum_required(VERSION 3.22)
include("${TARGETS}")

# target | header | compiles (1) or not (0)
set(cases
  "console_model|console/screen.h|1"
  "console_model|console/headless.h|0"
  "console_model|console/terminal.h|0"
  "console_model|console/web.h|0"
  "lisorama_core|console/screen.h|1"
  "lisorama_core|console/headless.h|0"
  "lisorama_core|console/terminal.h|0"
  "lisorama_core|console/web.h|0"
  "soniverb_core|console/screen.h|1"
  "soniverb_core|console/headless.h|0"
  "soniverb_core|console/terminal.h|0"
  "soniverb_core|console/web.h|0"
  "lisorama|console/terminal.h|1"
  "lisorama|console/headless.h|0"
  "lisorama|console/web.h|0"
  "soniverb|console/terminal.h|1"
  "soniverb|console/headless.h|0"
  "soniverb|console/web.h|0"
  "test_support|console/headless.h|1"
  "test_support|console/web.h|0")

file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 target)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  string(MAKE_C_IDENTIFIER "${target}_${header}" probe)
  set(probe "${WORK_DIR}/${probe}.cpp")
  file(WRITE "${probe}" "#include \"${header}\"\n")
  set(flags "")
  foreach(dir IN LISTS ${target}_INCLUDES)
    list(APPEND flags "-I${dir}")
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
            "${COMPILER}" -std=c++20 -E -o /dev/null ${flags} "${probe}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(expected)
    if(NOT result EQUAL 0)
      string(APPEND failures "\n  ${target} cannot compile #include \"${header}\":\n${output}")
    endif()
  elseif(result EQUAL 0)
    string(APPEND failures "\n  ${target} can include \"${header}\", a backend it does not link")
  elseif(NOT output MATCHES "${header}: No such file or directory")
    string(APPEND failures "\n  ${target} with #include \"${header}\" fails otherwise:\n${output}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "The layers do not hold:${failures}")
endif()
list(LENGTH cases checked)
message(STATUS "${checked} includes checked: every target sees only the backends it links")
