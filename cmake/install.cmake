# Installing the dashboard the way desktop programs are delivered: the
# program, its manual page, desktop entry, AppStream metainfo, icons, README,
# copyright and changelog in the places GNUInstallDirs names under
# CMAKE_INSTALL_PREFIX (and DESTDIR). debian/ packages exactly these files;
# there is no second packaging path (no CPack).

include(GNUInstallDirs)

# The manual page carries the project's version. It, the README and the
# changelog are installed compressed, as Debian wants them. The changelog
# and the copyright are Debian's formats and live in debian/, where Debian's
# tools read them too.
configure_file(${PROJECT_SOURCE_DIR}/data/cpu-dashboard.1.in
               ${PROJECT_BINARY_DIR}/cpu-dashboard.1 @ONLY)
# The changelog's trailer names the package's maintainer, whom
# scripts/package fills in; an install of its own names the authors, with no
# address, as the manual page does.
set(MAINTAINER "the cpu-dashboard authors")
configure_file(${PROJECT_SOURCE_DIR}/debian/changelog ${PROJECT_BINARY_DIR}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/README.md COPYONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(compressed_documents cpu-dashboard.1 changelog README.md)
list(TRANSFORM compressed_documents APPEND .gz OUTPUT_VARIABLE compressed_outputs)
list(TRANSFORM compressed_outputs PREPEND ${PROJECT_BINARY_DIR}/)
foreach(name IN LISTS compressed_documents)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/${name}.gz
    COMMAND ${GZIP_EXECUTABLE} -9nkf ${name}
    DEPENDS ${PROJECT_BINARY_DIR}/${name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    VERBATIM)
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${compressed_outputs})

install(TARGETS cpu-dashboard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/cpu-dashboard.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/cpu-dashboard.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/org.example.cpu_dashboard.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/cpu-dashboard.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${DASHBOARD_ICONS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright
              ${PROJECT_BINARY_DIR}/README.md.gz ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
