# Builds the Debian package (cpack -G DEB) into a folder of its own and
# checks what it holds and what it depends on.
#   cmake -DBUILD_DIR=... -P PackageCheck.cmake

string(RANDOM LENGTH 12 suffix)
set(out ${BUILD_DIR}/package-check-${suffix})
file(REMOVE_RECURSE ${out})
execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${out}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(problems "")
file(GLOB packages ${out}/*.deb)
if(NOT status EQUAL 0 OR NOT packages)
  string(APPEND problems "\n  cpack -G DEB failed: ${output}")
else()
  list(GET packages 0 package)
  execute_process(COMMAND dpkg-deb --contents ${package} OUTPUT_VARIABLE contents)
  set(examples ./usr/share/doc/lisorama-soniverb/examples)
  set(carried ./usr/bin/lisorama ./usr/bin/soniverb ./usr/share/man/man1/lisorama.1.gz
              ./usr/share/man/fr/man1/soniverb.1.gz ./usr/share/applications/lisorama.desktop
              ./usr/share/doc/lisorama-soniverb/copyright ${examples}/marche.txt)
  # The example exercise's recording, when the build spoke it.
  if(EXAMPLE_RECORDING)
    get_filename_component(recording ${EXAMPLE_RECORDING} NAME)
    list(APPEND carried ${examples}/${recording})
  endif()
  foreach(f IN LISTS carried)
    string(FIND "${contents}" " ${f}\n" at)
    if(at EQUAL -1)
      string(APPEND problems "\n  the package lacks ${f}")
    endif()
  endforeach()
  foreach(f ${examples}/CMakeLists.txt ${examples}/make_recording.sh)
    string(FIND "${contents}" " ${f}\n" at)
    if(NOT at EQUAL -1)
      string(APPEND problems "\n  the package carries the build's own ${f}")
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb --field ${package} Package Depends Recommends Section
                  OUTPUT_VARIABLE fields)
  foreach(field "Package: lisorama-soniverb" "Depends: " "libc6" "libncursesw6"
                "Recommends: libsdl2-2.0-0, libsndfile1, libsoundtouch1, libcairo2, fonts-dejavu-core" "Section: education")
    string(FIND "${fields}" "${field}" at)
    if(at EQUAL -1)
      string(APPEND problems "\n  the package's fields lack ${field}:\n${fields}")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE ${out})
if(problems)
  message(FATAL_ERROR "The Debian package is not right:${problems}")
endif()
message(STATUS "Package checked: ${package}")
