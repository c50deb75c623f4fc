# Installation as a Debian program: both programs, their French manual pages,
# desktop entries (they run in a terminal), the examples, the licence; and a
# Debian package of it all (cpack -G DEB).

include(GNUInstallDirs)

set(PACKAGE_NAME lisorama-soniverb)
set(PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${PACKAGE_NAME})

install(TARGETS lisorama soniverb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages are French, the programs' language: installed compressed
# where man finds them in every locale, and under fr/ for French ones.
foreach(page lisorama.1 soniverb.1)
  set(source ${PROJECT_SOURCE_DIR}/man/${page})
  set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND gzip -9 -n -c ${source} > ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing the manual page ${page}"
    VERBATIM)
  list(APPEND MANUAL_PAGES ${compressed})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${MANUAL_PAGES})
install(FILES ${MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1)

# Desktop entries: each opens its program in a terminal, on the file a file
# manager gives it (%f), in the user's home folder (so that LPT1.TXT, the
# excerpts and the result files land there, not where the launcher runs);
# and their icons.
install(FILES desktop/lisorama.desktop desktop/soniverb.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/lisorama.svg desktop/soniverb.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The documentation as Debian has it: the README, the teachers' guide and
# the changelog
# compressed (gzip -n: no name, no time, so that builds are alike), the
# licence once, in the copyright file (Debian's machine-readable format, the
# text of LICENSE).
set(PACKAGE_MAINTAINER
    "lisorama and soniverb maintainers <maintainers@users.noreply.c-seed-efd8401e.example>")
set(PACKAGE_REVISION 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^${PACKAGE_NAME} \\(${PROJECT_VERSION}-${PACKAGE_REVISION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with \"${changelog_top}\": its first entry must be "
                      "${PACKAGE_NAME} (${PROJECT_VERSION}-${PACKAGE_REVISION}), the project's version")
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
set(LICENSE_TEXT "")
set(LICENSE_COPYRIGHT "")
foreach(line IN LISTS licence_lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(LICENSE_COPYRIGHT ${CMAKE_MATCH_1})
  endif()
  if(line STREQUAL "")
    string(APPEND LICENSE_TEXT " .\n")
  else()
    string(APPEND LICENSE_TEXT " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" LICENSE_TEXT "${LICENSE_TEXT}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)

foreach(doc README.md:README.md.gz docs/guide-enseignant.md:guide-enseignant.md.gz
            packaging/changelog:changelog.Debian.gz)
  string(REPLACE ":" ";" doc ${doc})
  list(GET doc 0 source)
  list(GET doc 1 name)
  set(compressed ${PROJECT_BINARY_DIR}/doc/${name})
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/${source} > ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  list(APPEND COMPRESSED_DOCS ${compressed})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${COMPRESSED_DOCS})
install(FILES ${COMPRESSED_DOCS} ${PROJECT_BINARY_DIR}/doc/copyright DESTINATION ${PACKAGE_DOC_DIR})
# What lintian is told on purpose (each line says why).
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${PACKAGE_NAME})

# The example documents and exercises, as a whole folder (read at install
# time, so a new example needs no new rule), without the build's own files;
# and the example exercise's recording, spoken at build time, beside it.
install(DIRECTORY examples/ DESTINATION ${PACKAGE_DOC_DIR}/examples
        PATTERN CMakeLists.txt EXCLUDE
        PATTERN make_recording.sh EXCLUDE)
if(EXAMPLE_RECORDING_BUILT)
  install(FILES ${EXAMPLE_RECORDING_BUILT} DESTINATION ${PACKAGE_DOC_DIR}/examples)
endif()

# --- The Debian package ------------------------------------------------------
# scripts/package.sh builds it as a distribution does (dpkg-buildflags,
# /usr, SOURCE_DATE_EPOCH); cpack -G DEB in any build makes the same layout.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PACKAGE_REVISION})
set(CPACK_PACKAGE_VENDOR "lisorama and soniverb authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "French reading and listening activities for the text screen")
# The extended description, under the synopsis (lines of at most 80
# characters, as Debian's tools show them).
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Two teaching programs in French for pupils and adult learners:\n"
       " - lisorama: sixteen reading activities on any plain-text document or\n"
       "   the built-in fable (masks, cloze, skimming, prompter, word lists...);\n"
       " - soniverb: listening transcription, checked word by word, on the\n"
       "   teacher's own exercises and their recordings, in training or test\n"
       "   mode with a result file, or on the built-in song.\n"
       "Both run full screen in a terminal, as on the PC text screen.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT ${PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (ncursesw, the C and C++ libraries, ...)
# are found by dpkg-shlibdeps; those they load when needed are recommended:
# SDL2 for sound (silence without it), libsndfile and libSoundTouch for
# recordings, cairo and the DejaVu fonts for the PDF printer.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0, libsndfile1, libsoundtouch1, libcairo2, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)

# --- Checked by a test -------------------------------------------------------
if(BUILD_TESTS)
  add_test(NAME Install.PutsTheProgramsManualsDesktopEntriesAndExamplesInPlace
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                   -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DEXAMPLE_RECORDING=${EXAMPLE_RECORDING_BUILT}
                   -DPROJECT_VERSION=${PROJECT_VERSION}
                   -P ${PROJECT_SOURCE_DIR}/cmake/InstallCheck.cmake)
  set_tests_properties(Install.PutsTheProgramsManualsDesktopEntriesAndExamplesInPlace
                       PROPERTIES TIMEOUT 120)
  # Two whole builds of the package: once, in the build without sanitizers
  # (the package's own flags are the same in both).
  if(NOT SANITIZE)
    add_test(NAME Install.DebianPackageIsReproducibleHardenedAndLintianClean
             COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                     -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                     -DEXAMPLE_RECORDING=${EXAMPLE_RECORDING_BUILT}
                     -DPROJECT_VERSION=${PROJECT_VERSION}
                     -P ${PROJECT_SOURCE_DIR}/cmake/PackageCheck.cmake)
    set_tests_properties(Install.DebianPackageIsReproducibleHardenedAndLintianClean
                         PROPERTIES TIMEOUT 900 LABELS slow)
  endif()
endif()
