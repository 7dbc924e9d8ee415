# Installing the dashboard the way desktop programs are delivered: the
# program, its manual page, desktop entry, icons, licence and
# changelog in the places GNUInstallDirs names under CMAKE_INSTALL_PREFIX
# (and DESTDIR), and a Debian package of the same files built by CPack.

include(GNUInstallDirs)

# The manual page carries the project's version. It and the changelog are
# installed compressed, as Debian wants them.
configure_file(${PROJECT_SOURCE_DIR}/data/cpu-dashboard.1.in
               ${PROJECT_BINARY_DIR}/cpu-dashboard.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog ${PROJECT_BINARY_DIR}/changelog COPYONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
foreach(name cpu-dashboard.1 changelog)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/${name}.gz
    COMMAND ${GZIP_EXECUTABLE} -9nkf ${name}
    DEPENDS ${PROJECT_BINARY_DIR}/${name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    VERBATIM)
endforeach()
add_custom_target(compressed_documents ALL
  DEPENDS ${PROJECT_BINARY_DIR}/cpu-dashboard.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)

install(TARGETS cpu-dashboard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/cpu-dashboard.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/cpu-dashboard.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/cpu-dashboard.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${DASHBOARD_ICONS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
# Debian looks for a package's licence under this name.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
