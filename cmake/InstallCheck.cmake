# Installs the build into a folder of its own (DESTDIR) and checks what a
# Debian user gets: the programs, the French manual pages, the desktop
# entries (run in a terminal), the licence and the examples.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPROJECT_VERSION=... -P InstallCheck.cmake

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
  usr/share/icons/hicolor/scalable/apps/lisorama.svg
  usr/share/icons/hicolor/scalable/apps/soniverb.svg
  usr/share/doc/lisorama-soniverb/copyright
  usr/share/doc/lisorama-soniverb/changelog.Debian.gz
  usr/share/doc/lisorama-soniverb/README.md.gz
  usr/share/doc/lisorama-soniverb/guide-enseignant.md.gz)
# The licence once, in the copyright file, in Debian's format, with the
# whole of LICENSE.
set(copyright ${root}/usr/share/doc/lisorama-soniverb/copyright)
if(EXISTS ${copyright})
  file(READ ${copyright} text)
  file(STRINGS ${SOURCE_DIR}/LICENSE licence_lines)
  foreach(part "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
               "\nFiles: *\n" "License: Expat\n\nLicense: Expat\n"
               "Copyright: 2026 The lisorama and soniverb authors\n")
    string(FIND "${text}" "${part}" at)
    if(at EQUAL -1)
      string(APPEND problems "\n  the copyright file lacks ${part}")
    endif()
  endforeach()
  foreach(line IN LISTS licence_lines)
    if(NOT line STREQUAL "")
      string(FIND "${text}" "\n ${line}\n" at)
      if(at EQUAL -1)
        string(APPEND problems "\n  the copyright file lacks the licence's line ${line}")
      endif()
    endif()
  endforeach()
endif()
if(EXISTS ${root}/usr/share/doc/lisorama-soniverb/LICENSE OR
   EXISTS ${root}/usr/share/doc/lisorama-soniverb/README.md)
  string(APPEND problems "\n  the licence or the README installed twice or uncompressed")
endif()
# The changelog and the programs carry the project's version.
set(changelog ${root}/usr/share/doc/lisorama-soniverb/changelog.Debian.gz)
if(EXISTS ${changelog})
  execute_process(COMMAND gzip -dc ${changelog} OUTPUT_VARIABLE text)
  if(NOT text MATCHES "^lisorama-soniverb \\(${PROJECT_VERSION}-1\\) ")
    string(APPEND problems "\n  the changelog's first entry is not ${PROJECT_VERSION}-1")
  endif()
endif()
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
    foreach(line "Terminal=true" "Type=Application" "Icon=${program}\n" "MimeType=text/plain;")
      string(FIND "${text}" "${line}" at)
      if(at EQUAL -1)
        string(APPEND problems "\n  ${program}.desktop lacks ${line}")
      endif()
    endforeach()
    find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
    if(DESKTOP_FILE_VALIDATE)
      execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${entry} RESULT_VARIABLE status
                      OUTPUT_VARIABLE said ERROR_VARIABLE said)
      if(NOT status EQUAL 0 OR said)
        string(APPEND problems "\n  desktop-file-validate on ${program}.desktop:\n${said}")
      endif()
    endif()
    # Started as a desktop starts it (GLib's launcher, as GNOME's and
    # Xfce's file managers do; outside a terminal here): the file it is
    # given as one argument, in the user's home folder, wherever the
    # launcher runs.
    find_program(GIO gio)
    if(GIO)
      set(launch ${root}/launch-${program})
      file(MAKE_DIRECTORY ${launch}/bin ${launch}/home ${launch}/elsewhere)
      file(WRITE ${launch}/bin/${program}
           "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > '${launch}/seen'\n")
      file(CHMOD ${launch}/bin/${program} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
      string(REPLACE "Terminal=true" "Terminal=false" outside "${text}")
      file(WRITE ${launch}/${program}.desktop "${outside}")
      set(document "${launch}/une leçon $HOME.txt")
      execute_process(COMMAND env HOME=${launch}/home PATH=${launch}/bin:$ENV{PATH}
                              ${GIO} launch ${launch}/${program}.desktop ${document}
                      WORKING_DIRECTORY ${launch}/elsewhere RESULT_VARIABLE status
                      ERROR_VARIABLE said)
      # gio returns at once: the program may still be starting.
      foreach(i RANGE 50)
        if(EXISTS ${launch}/seen)
          break()
        endif()
        execute_process(COMMAND sleep 0.1)
      endforeach()
      set(seen "")
      if(EXISTS ${launch}/seen)
        file(READ ${launch}/seen seen)
      endif()
      if(NOT seen STREQUAL "${launch}/home\n[${document}]\n")
        string(APPEND problems
               "\n  ${program}.desktop started as: ${seen} (gio: ${status} ${said})")
      endif()
    endif()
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
    if(NOT manual MATCHES "\n\\.TH ${title} 1 \"[^\"]*\" \"${program} ${PROJECT_VERSION}\"")
      string(APPEND problems "\n  the manual page of ${program} is not of version ${PROJECT_VERSION}")
    endif()
    # It formats without a warning for every device man chooses: plain
    # ASCII in the C locale (LANG=C man), Latin-1, UTF-8.
    find_program(GROFF groff)
    if(GROFF)
      file(WRITE ${root}/${program}.1 "${manual}")
      foreach(device ascii latin1 utf8)
        execute_process(COMMAND env LANG=C LC_ALL=C ${GROFF} -man -T${device} -ww -z
                                ${root}/${program}.1
                        RESULT_VARIABLE status ERROR_VARIABLE warnings)
        if(NOT status EQUAL 0 OR warnings)
          string(APPEND problems
                 "\n  groff -T${device} warns about the manual page of ${program}:\n${warnings}")
        endif()
      endforeach()
    endif()
    find_program(MAN man)
    if(MAN)
      execute_process(COMMAND env LANG=C LC_ALL=C MANWIDTH=80 ${MAN} --warnings -l ${page}
                      RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE warnings)
      if(NOT status EQUAL 0 OR warnings)
        string(APPEND problems "\n  LANG=C man warns about ${program}'s page:\n${warnings}")
      endif()
    endif()
  endif()
endforeach()

foreach(program lisorama soniverb)
  if(EXISTS ${root}/usr/bin/${program})
    execute_process(COMMAND ${root}/usr/bin/${program} --version
                    RESULT_VARIABLE status OUTPUT_VARIABLE version)
    if(NOT status EQUAL 0 OR NOT version STREQUAL "${program} ${PROJECT_VERSION}\n")
      string(APPEND problems "\n  the installed ${program} does not run: ${status} ${version}")
    endif()
  endif()
endforeach()

file(REMOVE_RECURSE ${root})
if(problems)
  message(FATAL_ERROR "The installation is not complete:${problems}")
endif()
message(STATUS "Installed and checked: ${expected}")
