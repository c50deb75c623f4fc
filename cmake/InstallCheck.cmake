# Installs the build into a folder of its own (DESTDIR) and checks what a
# Debian user gets: the programs, the French manual pages, the desktop
# entries (run in a terminal), the licence and the examples.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -P InstallCheck.cmake

string(RANDOM LENGTH 12 suffix)
set(root ${BUILD_DIR}/install-check-${suffix})
file(REMOVE_RECURSE ${root})

set(ENV{DESTDIR} ${root})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(problems "")
if(NOT status EQUAL 0)
  string(APPEND problems "\n  cmake --install failed: ${output}")
endif()

set(expected
  usr/bin/lisorama
  usr/bin/soniverb
  usr/share/man/man1/lisorama.1.gz
  usr/share/man/man1/soniverb.1.gz
  usr/share/man/fr/man1/lisorama.1.gz
  usr/share/man/fr/man1/soniverb.1.gz
  usr/share/applications/lisorama.desktop
  usr/share/applications/soniverb.desktop
  usr/share/doc/lisorama-soniverb/LICENSE
  usr/share/doc/lisorama-soniverb/copyright
  usr/share/doc/lisorama-soniverb/README.md)
if(EXISTS ${SOURCE_DIR}/examples)
  file(GLOB_RECURSE examples RELATIVE ${SOURCE_DIR}/examples ${SOURCE_DIR}/examples/*)
  if(NOT examples)
    string(APPEND problems "\n  examples/ is empty")
  endif()
  foreach(e IN LISTS examples)
    list(APPEND expected usr/share/doc/lisorama-soniverb/examples/${e})
  endforeach()
endif()
foreach(f IN LISTS expected)
  if(NOT EXISTS ${root}/${f})
    string(APPEND problems "\n  missing: /${f}")
  endif()
endforeach()

foreach(program lisorama soniverb)
  set(entry ${root}/usr/share/applications/${program}.desktop)
  if(EXISTS ${entry})
    file(READ ${entry} text)
    foreach(line "Terminal=true" "Type=Application" "Exec=${program}")
      string(FIND "${text}" "${line}" at)
      if(at EQUAL -1)
        string(APPEND problems "\n  ${program}.desktop lacks ${line}")
      endif()
    endforeach()
  endif()
  set(page ${root}/usr/share/man/man1/${program}.1.gz)
  if(EXISTS ${page})
    execute_process(COMMAND gzip -dc ${page} OUTPUT_VARIABLE manual)
    string(TOUPPER ${program} title)
    foreach(part ".TH ${title} 1" ".SH NOM" ".SH SYNOPSIS" ".SH TOUCHES" ".SH RÉGLAGES"
                 ".SH FICHIERS" "CONSOLE_PRINTER" "LPT1.TXT")
      string(FIND "${manual}" "${part}" at)
      if(at EQUAL -1)
        string(APPEND problems "\n  the manual page of ${program} lacks ${part}")
      endif()
    endforeach()
  endif()
endforeach()

if(EXISTS ${root}/usr/bin/lisorama)
  execute_process(COMMAND ${root}/usr/bin/lisorama --version
                  RESULT_VARIABLE status OUTPUT_VARIABLE version)
  if(NOT status EQUAL 0 OR NOT version MATCHES "^lisorama ")
    string(APPEND problems "\n  the installed lisorama does not run: ${status} ${version}")
  endif()
endif()

file(REMOVE_RECURSE ${root})
if(problems)
  message(FATAL_ERROR "The installation is not complete:${problems}")
endif()
message(STATUS "Installed and checked: ${expected}")
