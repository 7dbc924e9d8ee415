# Installing the dashboard the way desktop programs are delivered: the
# program, its manual page, desktop entry, scalable icon and licence in the
# places GNUInstallDirs names under CMAKE_INSTALL_PREFIX (and DESTDIR), and a
# Debian package of the same files built by CPack.

include(GNUInstallDirs)

# The manual page carries the project's version and is installed
# compressed, as manual pages are on Debian.
configure_file(${PROJECT_SOURCE_DIR}/data/cpu-dashboard.1.in
               ${PROJECT_BINARY_DIR}/cpu-dashboard.1 @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/cpu-dashboard.1.gz
  COMMAND ${GZIP_EXECUTABLE} -9nkf cpu-dashboard.1
  DEPENDS ${PROJECT_BINARY_DIR}/cpu-dashboard.1
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  VERBATIM)
add_custom_target(manual_page ALL DEPENDS ${PROJECT_BINARY_DIR}/cpu-dashboard.1.gz)

install(TARGETS cpu-dashboard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/cpu-dashboard.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/cpu-dashboard.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/cpu-dashboard.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Debian looks for a package's licence under this name.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cpu-dashboard)
set(CPACK_PACKAGE_VENDOR "the cpu-dashboard authors")
set(CPACK_PACKAGE_CONTACT "the cpu-dashboard authors <authors@cpu-dashboard.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "CPU monitoring dashboard for the X Window System")
set(CPACK_PACKAGE_DESCRIPTION
  "A single window with a load badge, a total CPU bar, a grid of per-core
meters with sparklines, a half-circle gauge and a history graph, sampled
from /proc whenever the X connection is quiet for half a second. Twelve
colour themes, three render modes, plain Xlib.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the libraries the binary links, through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
