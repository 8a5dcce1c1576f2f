# What a Linux desktop expects besides the program and its data: a manual
# page, a desktop entry with its icon, the licence and the changelog, and a
# Debian package built by CPack (cpack -G DEB in the build directory).

# The manual page, with the version filled in, compressed as Debian ships
# manual pages.
set(KELVANOR_MAN_PAGE ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_MANDIR}/man1/kelvanor.1)
configure_file(${PROJECT_SOURCE_DIR}/docs/kelvanor.1 ${KELVANOR_MAN_PAGE}
  @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(
  OUTPUT ${KELVANOR_MAN_PAGE}.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -f -k ${KELVANOR_MAN_PAGE}
  DEPENDS ${KELVANOR_MAN_PAGE}
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(kelvanor_man_page ALL DEPENDS ${KELVANOR_MAN_PAGE}.gz)
install(FILES ${KELVANOR_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/data/kelvanor.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/kelvanor.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The licence in Debian's machine-readable copyright format, and the
# changelog, compressed as Debian ships it. The changelog's newest entry
# names the version being built, so a release cannot go out without one.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog KELVANOR_CHANGELOG_TOP
  LIMIT_COUNT 1)
string(REPLACE "." "\\." KELVANOR_VERSION_PATTERN ${PROJECT_VERSION})
if(NOT KELVANOR_CHANGELOG_TOP MATCHES
    "^kelvanor \\(${KELVANOR_VERSION_PATTERN}\\) ")
  message(FATAL_ERROR "packaging/changelog has no entry for version "
    "${PROJECT_VERSION} at the top: ${KELVANOR_CHANGELOG_TOP}")
endif()
set(KELVANOR_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_DOCDIR})
add_custom_command(
  OUTPUT ${KELVANOR_DOC_BUILD_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVANOR_DOC_BUILD_DIR}
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog
    > ${KELVANOR_DOC_BUILD_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(kelvanor_changelog ALL
  DEPENDS ${KELVANOR_DOC_BUILD_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
  ${KELVANOR_DOC_BUILD_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Every built file that installing puts in place: what the first install rule
# builds (CMakeLists.txt), and what scripts/run.sh builds.
add_custom_target(kelvanor_installed)
add_dependencies(kelvanor_installed kelvanor kelvanor_man_page
  kelvanor_changelog)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvanor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# No project address yet: an example domain stands in for it.
set(CPACK_PACKAGE_CONTACT
  "Kelvanor Maintainers <maintainers@kelvanor.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_PACKAGE_DESCRIPTION
  "kelvanor designs active high-pass filters of the first, second or third
order on an operational amplifier wired for unity gain: it computes the
resistors and capacitors for a cutoff frequency, rounds them to standard
E-series values and draws the schematic with its parts list, on a PC-style
text and graphics screen in a window or in a terminal.")
# The libraries the program links come from dpkg-shlibdeps; the console
# font it draws its text with is a data file of console-setup-linux.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-setup-linux")
include(CPack)
