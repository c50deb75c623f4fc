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

install(FILES desktop/lisorama.desktop desktop/soniverb.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

install(FILES README.md LICENSE DESTINATION ${PACKAGE_DOC_DIR})
install(FILES LICENSE DESTINATION ${PACKAGE_DOC_DIR} RENAME copyright)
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
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "lisorama and soniverb authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "French reading and listening activities for the text screen")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "lisorama: sixteen reading activities on a text (masks, cloze, skimming, prompter...).\n"
       "soniverb: listening transcription, checked word by word.\n"
       "Both run full screen in a terminal, as on the PC text screen.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "lisorama and soniverb maintainers <maintainers@lisorama.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (ncursesw, the C library, ...) are found by
# dpkg-shlibdeps; those they load when needed are recommended: SDL2 for sound
# (silence without it), libsndfile and libSoundTouch for recordings, cairo and
# the DejaVu fonts for the PDF printer.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0, libsndfile1, libsoundtouch1, libcairo2, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)

# --- Checked by a test -------------------------------------------------------
if(BUILD_TESTS)
  add_test(NAME Install.PutsTheProgramsManualsDesktopEntriesAndExamplesInPlace
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                   -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DEXAMPLE_RECORDING=${EXAMPLE_RECORDING_BUILT}
                   -P ${PROJECT_SOURCE_DIR}/cmake/InstallCheck.cmake)
  set_tests_properties(Install.PutsTheProgramsManualsDesktopEntriesAndExamplesInPlace
                       PROPERTIES TIMEOUT 120)
  add_test(NAME Install.DebianPackageHoldsTheProgramsAndTheirDependencies
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                   -DEXAMPLE_RECORDING=${EXAMPLE_RECORDING_BUILT}
                   -P ${PROJECT_SOURCE_DIR}/cmake/PackageCheck.cmake)
  set_tests_properties(Install.DebianPackageHoldsTheProgramsAndTheirDependencies
                       PROPERTIES TIMEOUT 300)
endif()
