# Run by the build (cmake -P) with TARGET, X11 (ON or OFF), ALLOWED and
# FOLDERS (folder names), FILES (absolute paths), each list joined by "|",
# and STAMP, the file to touch when every include passes.

cmake_minimum_required(VERSION 3.20)

foreach(list ALLOWED FOLDERS FILES)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

set(allowed_tests tests/support)
foreach(folder IN LISTS ALLOWED)
  list(APPEND allowed_tests tests/${folder})
endforeach()

list(JOIN ALLOWED ", " allowed_text)
list(JOIN allowed_tests ", " allowed_tests_text)
set(faults "")
foreach(file IN LISTS FILES)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" ignored "${line}")
    set(header ${CMAKE_MATCH_1})
    string(REGEX MATCH "^[^/]+" top "${header}")
    string(REGEX MATCH "^tests/[^/]+" tests_folder "${header}")
    file(RELATIVE_PATH shown ${CMAKE_CURRENT_LIST_DIR}/.. ${file})
    if((top STREQUAL "X11" OR top STREQUAL "xcb") AND NOT X11)
      list(APPEND faults "${shown} includes ${header}, but ${TARGET} may not use X11")
    elseif(top IN_LIST FOLDERS AND NOT top IN_LIST ALLOWED)
      list(APPEND faults "${shown} includes ${header}, but ${TARGET} may use only ${allowed_text}")
    elseif(tests_folder AND NOT tests_folder IN_LIST allowed_tests)
      list(APPEND faults "${shown} includes ${header}, but ${TARGET} may use only ${allowed_tests_text}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the folders' doors:\n  ${text}")
endif()
file(TOUCH ${STAMP})
