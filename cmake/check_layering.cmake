# The include rules of the layers, checked over every source file under src/ (run by CTest as
# the test IncludeLayering: cmake -DSOURCE_DIR=<src> -DWIDGETS_INCLUDE_DIR=<QtWidgets headers>
# -P check_layering.cmake). A file breaks a rule when it includes:
#   - src/optics/engine: anything but its own headers and the C++ standard library;
#   - src/platform: a project header outside src/platform;
#   - outside src/gui (and the gui program's main.cpp): a Qt Widgets header;
#   - outside src/platform/db: <sqlite3.h> and libmdb's <mdbtools.h>;
#   - src/optics: a header of src/display (the trace hands its results to the drawing, which
#     registers with it; optics never calls display).
# Every violation is listed with its file and line; any violation fails the test.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT WIDGETS_INCLUDE_DIR)
  message(FATAL_ERROR "SOURCE_DIR and WIDGETS_INCLUDE_DIR are required")
endif()

# The names of the Qt Widgets headers (QWidget, QApplication, QMessageBox, ...).
file(GLOB widget_headers RELATIVE ${WIDGETS_INCLUDE_DIR} ${WIDGETS_INCLUDE_DIR}/Q*)
if(NOT widget_headers)
  message(FATAL_ERROR "No Qt Widgets headers found in ${WIDGETS_INCLUDE_DIR}")
endif()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(violations "")
set(checked 0)
foreach(file IN LISTS sources)
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quoted "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
    get_filename_component(header_name "${header}" NAME)
    set(rule "")
    if(file MATCHES "^optics/engine/")
      if(quoted STREQUAL "\"" AND NOT header MATCHES "^optics/engine/")
        set(rule "the engine includes only its own headers")
      elseif(quoted STREQUAL "<" AND NOT header MATCHES "^[a-z_]+$")
        set(rule "the engine includes only the C++ standard library")
      endif()
    endif()
    if(file MATCHES "^platform/" AND quoted STREQUAL "\"" AND NOT header MATCHES "^platform/")
      set(rule "platform includes only platform")
    endif()
    if(NOT file MATCHES "^gui/" AND NOT file STREQUAL "main.cpp")
      if(header_name IN_LIST widget_headers OR header MATCHES "^QtWidgets/")
        set(rule "Qt Widgets only in src/gui")
      endif()
    endif()
    if(header STREQUAL "sqlite3.h" AND NOT file MATCHES "^platform/db/")
      set(rule "<sqlite3.h> only in src/platform/db")
    endif()
    if(header MATCHES "^mdb(tools|sql)\\.h$" AND NOT file MATCHES "^platform/db/")
      set(rule "libmdb only in src/platform/db")
    endif()
    if(file MATCHES "^optics/" AND header MATCHES "^display/")
      set(rule "optics does not call display")
    endif()
    if(rule)
      string(APPEND violations "  src/${file}: ${line}  (${rule})\n")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes against the layering:\n${violations}")
endif()
message(STATUS "Include layering: ${checked} files follow the rules")
