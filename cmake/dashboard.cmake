# The options every target of the project is built with, and the folders as
# libraries whose doors the build enforces.

# Warnings, as errors when DASHBOARD_WERROR is on, and the sanitizers when
# DASHBOARD_SANITIZE is on; flags added here reach every target at once.
add_library(dashboard_flags INTERFACE)
target_compile_options(dashboard_flags INTERFACE -Wall -Wextra)
if(DASHBOARD_WERROR)
  target_compile_options(dashboard_flags INTERFACE -Werror)
endif()
if(DASHBOARD_SANITIZE)
  target_compile_options(dashboard_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(dashboard_flags INTERFACE -fsanitize=address,undefined)
endif()

set(DASHBOARD_FOLDERS app options metrics kit present widgets)

# Fails the build of `target` when one of `files` includes a header it may
# not: one of a project folder outside `allowed`, one of a tests/ folder
# outside tests/support and the tests of `allowed`, or an X11 header unless
# `x11` is true.
function(dashboard_check_includes target x11 allowed)
  set(files ${ARGN})
  list(TRANSFORM files PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  string(MAKE_C_IDENTIFIER "${target}" stamp_name)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${stamp_name}.includes-checked)
  # Lists travel to the script joined by "|": a ";" would end the shell command.
  list(JOIN allowed "|" allowed_joined)
  list(JOIN DASHBOARD_FOLDERS "|" folders_joined)
  list(JOIN files "|" files_joined)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DTARGET=${target}" "-DX11=${x11}" "-DALLOWED=${allowed_joined}"
            "-DFOLDERS=${folders_joined}" "-DFILES=${files_joined}" "-DSTAMP=${stamp}"
            -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${stamp})
endfunction()

# dashboard_folder(NAME USES dependency... SOURCES file...)
# One folder of the project as one static library, linking only what USES
# names: other folders, X11::X11 (and X11::X11_xcb, X11::xcb), m. Its files
# may include the headers of those folders alone, and X11 or xcb headers only
# with X11::X11 among USES.
function(dashboard_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 folder "" "" "USES;SOURCES")
  add_library(${name} STATIC ${folder_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${folder_USES} PRIVATE dashboard_flags)
  set(allowed ${name})
  foreach(dependency IN LISTS folder_USES)
    if(dependency IN_LIST DASHBOARD_FOLDERS)
      list(APPEND allowed ${dependency})
    endif()
  endforeach()
  set(x11 OFF)
  if("X11::X11" IN_LIST folder_USES)
    set(x11 ON)
  endif()
  set_target_properties(${name} PROPERTIES
    DASHBOARD_ALLOWED "${allowed}" DASHBOARD_X11 ${x11})
  dashboard_check_includes(${name} ${x11} "${allowed}" ${folder_SOURCES})
endfunction()

define_property(TARGET PROPERTY DASHBOARD_ALLOWED
  BRIEF_DOCS "The project folders a folder's files may include"
  FULL_DOCS "Set by dashboard_folder; read by the folder's tests.")
define_property(TARGET PROPERTY DASHBOARD_X11
  BRIEF_DOCS "Whether a folder's files may include X11 headers"
  FULL_DOCS "Set by dashboard_folder; read by the folder's tests.")
