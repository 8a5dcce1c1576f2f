# What a Linux desktop expects besides the program and its data: a manual
# page, a desktop entry with its icon, and a Debian package built by CPack
# (cpack -G DEB in the build directory).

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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvanor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "kelvanor developers")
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
