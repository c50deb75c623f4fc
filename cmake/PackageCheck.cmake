# Builds the Debian package twice as a distribution would (scripts/package.sh:
# dpkg-buildflags, /usr, SOURCE_DATE_EPOCH), each in a folder of its own, and
# checks that the two are the same bytes, what the package holds and depends
# on, the programs' hardening, and lintian's verdict (no error, no warning)
# when lintian is installed. The first build stays, for the start-up
# benchmark of the package's own programs.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPROJECT_VERSION=... -P PackageCheck.cmake

set(out ${BUILD_DIR}/package-check)
file(REMOVE_RECURSE ${out})
file(MAKE_DIRECTORY ${out})
# Both at once, each with half of the jobs a test may use.
execute_process(
  COMMAND sh -c "JOBS=4 PACKAGE_BUILD_DIR='${out}/first' '${SOURCE_DIR}/scripts/package.sh' >'${out}/first.log' 2>&1 & first=$!
                 JOBS=4 PACKAGE_BUILD_DIR='${out}/second' '${SOURCE_DIR}/scripts/package.sh' >'${out}/second.log' 2>&1 & second=$!
                 wait $first && wait $second"
  RESULT_VARIABLE status)
set(problems "")
file(GLOB first ${out}/first/deb/*.deb)
file(GLOB second ${out}/second/deb/*.deb)
if(NOT status EQUAL 0 OR NOT first OR NOT second)
  file(READ ${out}/first.log log1)
  file(READ ${out}/second.log log2)
  message(FATAL_ERROR "scripts/package.sh failed:\n${log1}\n${log2}")
endif()
get_filename_component(deb_name ${first} NAME)
set(package ${first})
if(NOT deb_name STREQUAL "lisorama-soniverb_${PROJECT_VERSION}-1_amd64.deb"
   AND NOT deb_name MATCHES "^lisorama-soniverb_${PROJECT_VERSION}-1_[a-z0-9]+\\.deb$")
  string(APPEND problems "\n  the package's file is ${deb_name}")
endif()

# --- Reproducible: the same bytes twice -------------------------------------
file(SHA256 ${first} first_hash)
file(SHA256 ${second} second_hash)
if(NOT first_hash STREQUAL second_hash)
  # Which files differ, for the message.
  foreach(n first second)
    file(GLOB deb ${out}/${n}/deb/*.deb)
    execute_process(COMMAND dpkg-deb -x ${deb} ${out}/${n}-files)
  endforeach()
  execute_process(COMMAND diff -rq ${out}/first-files ${out}/second-files OUTPUT_VARIABLE differing)
  string(APPEND problems "\n  two builds of the same tree differ:\n${differing}")
endif()

# --- What it holds ------------------------------------------------------------
execute_process(COMMAND dpkg-deb --contents ${package} OUTPUT_VARIABLE contents)
set(doc ./usr/share/doc/lisorama-soniverb)
set(carried ./usr/bin/lisorama ./usr/bin/soniverb ./usr/share/man/man1/lisorama.1.gz
            ./usr/share/man/fr/man1/soniverb.1.gz ./usr/share/applications/lisorama.desktop
            ./usr/share/applications/soniverb.desktop
            ./usr/share/icons/hicolor/scalable/apps/lisorama.svg
            ./usr/share/icons/hicolor/scalable/apps/soniverb.svg
            ./usr/share/lintian/overrides/lisorama-soniverb
            ${doc}/copyright ${doc}/changelog.Debian.gz ${doc}/README.md.gz
            ${doc}/guide-enseignant.md.gz
            ${doc}/examples/marche.txt)
if(EXAMPLE_RECORDING)
  get_filename_component(recording ${EXAMPLE_RECORDING} NAME)
  list(APPEND carried ${doc}/examples/${recording})
endif()
foreach(f IN LISTS carried)
  string(FIND "${contents}" " ${f}\n" at)
  if(at EQUAL -1)
    string(APPEND problems "\n  the package lacks ${f}")
  endif()
endforeach()
# The licence once (in copyright), the build's own files not at all.
foreach(f ${doc}/LICENSE ${doc}/README.md ${doc}/examples/CMakeLists.txt
          ${doc}/examples/make_recording.sh)
  string(FIND "${contents}" " ${f}\n" at)
  if(NOT at EQUAL -1)
    string(APPEND problems "\n  the package carries ${f}")
  endif()
endforeach()
# Every time in it is SOURCE_DATE_EPOCH's, not the build's.
if(contents MATCHES "[0-9]+-[0-9]+-[0-9]+ [0-9]+:[0-9]+")
  string(REGEX MATCHALL "[0-9]+-[0-9]+-[0-9]+ [0-9]+:[0-9]+" times "${contents}")
  list(REMOVE_DUPLICATES times)
  list(LENGTH times kinds)
  if(NOT kinds EQUAL 1)
    string(APPEND problems "\n  the package's files have several times: ${times}")
  endif()
endif()

execute_process(COMMAND dpkg-deb --field ${package} Package Version Maintainer Depends Recommends
                        Section Description
                OUTPUT_VARIABLE fields)
foreach(field "Package: lisorama-soniverb" "Version: ${PROJECT_VERSION}-1" "Depends: " "libc6"
              "libncursesw6" "libstdc++6"
              "Recommends: libsdl2-2.0-0, libsndfile1, libsoundtouch1, libcairo2, fonts-dejavu-core"
              "Section: education")
  string(FIND "${fields}" "${field}" at)
  if(at EQUAL -1)
    string(APPEND problems "\n  the package's fields lack ${field}:\n${fields}")
  endif()
endforeach()
if(fields MATCHES "\\.invalid>")
  string(APPEND problems "\n  the maintainer's address is not a real one:\n${fields}")
endif()

# --- Hardening, on the programs as packaged ----------------------------------
set(files ${out}/first-files)
if(NOT EXISTS ${files})
  execute_process(COMMAND dpkg-deb -x ${package} ${files})
endif()
foreach(program lisorama soniverb)
  set(binary ${files}/usr/bin/${program})
  execute_process(COMMAND readelf -d -W ${binary} OUTPUT_VARIABLE dynamic)
  execute_process(COMMAND readelf -l -W ${binary} OUTPUT_VARIABLE segments)
  execute_process(COMMAND readelf --dyn-syms -W ${binary} OUTPUT_VARIABLE symbols)
  if(NOT dynamic MATCHES "BIND_NOW" AND NOT dynamic MATCHES "Flags: [A-Z_ ]*NOW")
    string(APPEND problems "\n  ${program} is not linked with -z now (no BIND_NOW)")
  endif()
  if(NOT segments MATCHES "GNU_RELRO")
    string(APPEND problems "\n  ${program} has no read-only relocations (relro)")
  endif()
  if(NOT symbols MATCHES "__stack_chk_fail")
    string(APPEND problems "\n  ${program} has no stack protector (__stack_chk_fail)")
  endif()
  if(NOT symbols MATCHES "__[a-z]+_chk")
    string(APPEND problems "\n  ${program} calls no fortified function (_FORTIFY_SOURCE)")
  endif()
  if(NOT dynamic MATCHES "PIE")
    string(APPEND problems "\n  ${program} is not position-independent")
  endif()
  if(NOT dynamic MATCHES "NEEDED.*libstdc\\+\\+\\.so\\.6")
    string(APPEND problems "\n  ${program} does not use the system's shared C++ runtime")
  endif()
endforeach()

# --- lintian ------------------------------------------------------------------
find_program(LINTIAN lintian)
if(LINTIAN)
  execute_process(COMMAND ${LINTIAN} --no-tag-display-limit ${package}
                  OUTPUT_VARIABLE verdict ERROR_VARIABLE verdict_errors)
  string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" faults "${verdict}")
  if(faults)
    string(REPLACE ";" "" faults "${faults}")
    string(APPEND problems "\n  lintian:${faults}")
  endif()
  message(STATUS "lintian: no error, no warning")
else()
  message(STATUS "lintian is not installed: the package was not shown to it")
endif()

if(problems)
  message(FATAL_ERROR "The Debian package is not right:${problems}")
endif()
message(STATUS "Package checked, built twice alike: ${package}")
