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
# The examples a user reads, not the build's files that make the recording.
set(examples_dir usr/share/doc/lisorama-soniverb/examples)
set(build_only CMakeLists.txt make_recording.sh)
file(GLOB_RECURSE examples RELATIVE ${SOURCE_DIR}/examples ${SOURCE_DIR}/examples/*)
list(REMOVE_ITEM examples ${build_only})
if(NOT examples)
  string(APPEND problems "\n  examples/ holds no example")
endif()
foreach(e IN LISTS examples)
  list(APPEND expected ${examples_dir}/${e})
endforeach()
foreach(e IN LISTS build_only)
  if(EXISTS ${root}/${examples_dir}/${e})
    string(APPEND problems "\n  installed, and of no use to a user: /${examples_dir}/${e}")
  endif()
endforeach()
# The example exercise's recording, when the build spoke it, beside the
# exercise (soniverb looks for it there), the same bytes as built.
if(EXAMPLE_RECORDING)
  get_filename_component(recording ${EXAMPLE_RECORDING} NAME)
  set(installed_recording ${root}/${examples_dir}/${recording})
  list(APPEND expected ${examples_dir}/${recording})
  if(EXISTS ${installed_recording})
    file(SHA256 ${EXAMPLE_RECORDING} built_hash)
    file(SHA256 ${installed_recording} installed_hash)
    if(NOT built_hash STREQUAL installed_hash)
      string(APPEND problems "\n  /${examples_dir}/${recording} is not the recording built")
    endif()
  endif()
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
    foreach(part ".TH ${title} 1" ".SH NOM" ".SH SYNOPSIS" ".SH OPTIONS" ".SH TOUCHES"
                 ".SH FICHIERS" ".SH \"CODE DE SORTIE\"" ".SH EXEMPLES" "CONSOLE_PRINTER"
                 "pdf:" "CONSOLE_FILES" "LPT1.TXT")
      string(FIND "${manual}" "${part}" at)
      if(at EQUAL -1)
        string(APPEND problems "\n  the manual page of ${program} lacks ${part}")
      endif()
    endforeach()
    # The page is plain ASCII with groff's escapes for accents, so that every
    # formatter reads it alike, and formats without a warning.
    if(manual MATCHES "[^\t\n -~]")
      string(APPEND problems "\n  the manual page of ${program} holds bytes outside ASCII")
    endif()
    find_program(GROFF groff)
    if(GROFF)
      file(WRITE ${root}/${program}.1 "${manual}")
      execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${root}/${program}.1
                      RESULT_VARIABLE status ERROR_VARIABLE warnings)
      if(NOT status EQUAL 0 OR warnings)
        string(APPEND problems "\n  groff warns about the manual page of ${program}:\n${warnings}")
      endif()
    endif()
  endif()
endforeach()

foreach(program lisorama soniverb)
  if(EXISTS ${root}/usr/bin/${program})
    execute_process(COMMAND ${root}/usr/bin/${program} --version
                    RESULT_VARIABLE status OUTPUT_VARIABLE version)
    if(NOT status EQUAL 0 OR NOT version MATCHES "^${program} ")
      string(APPEND problems "\n  the installed ${program} does not run: ${status} ${version}")
    endif()
  endif()
endforeach()

file(REMOVE_RECURSE ${root})
if(problems)
  message(FATAL_ERROR "The installation is not complete:${problems}")
endif()
message(STATUS "Installed and checked: ${expected}")
