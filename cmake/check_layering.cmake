# The include rules of the layers, checked over every source file under src/ (run by CTest as
# the test IncludeLayering: cmake -DSOURCE_DIR=<src> -DWIDGETS_INCLUDE_DIR=<QtWidgets headers>
# -P check_layering.cmake). A file breaks a rule when it includes:
#   - a project header of a folder its own folder may not include: the graph below, which
#     docs/CONVENTIONS.md ("Layering") writes out as a table. A subsystem's state header
#     (<subsystem>/<name>_state.h, its share of AppState) is the hub's data: every subsystem
#     may include it, and it includes only platform, the engine, app and its own folder;
#   - in src/optics/engine: anything of the standard library's kind but the standard library;
#   - outside src/gui (and the gui program's main.cpp): a Qt Widgets header;
#   - outside src/platform/db: <sqlite3.h> and libmdb's <mdbtools.h>.
# Every violation is listed with its file and line; any violation fails the test.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT WIDGETS_INCLUDE_DIR)
  message(FATAL_ERROR "SOURCE_DIR and WIDGETS_INCLUDE_DIR are required")
endif()

# The folders whose headers each folder's files may include, besides their own. Folders are
# the subsystems under src/, with src/optics/engine as `engine`, src/platform (db and forms
# included) as `platform` and the two programs' main files (main.cpp, setup_main.cpp) as
# `program`. The generated version.h counts as platform's. The subsystems form a graph without
# cycles; app is the hub: every subsystem takes its AppState and MainForm, and it includes the
# subsystems only where it builds their state and loads the window.
set(folders platform engine app optics catalogue imaging display editing plots exchange gui program)
set(may_include_platform "")
set(may_include_engine "")
set(may_include_app platform engine optics catalogue imaging display editing plots exchange)
set(may_include_optics platform engine app)
set(may_include_catalogue platform engine app optics)
set(may_include_imaging platform engine app optics)
set(may_include_display platform engine app optics imaging)
set(may_include_editing platform engine app optics catalogue display)
set(may_include_plots platform engine app optics catalogue imaging)
set(may_include_exchange platform engine app optics catalogue)
set(may_include_gui platform app)
set(may_include_program platform app gui)

set(subsystems app optics catalogue imaging display editing plots exchange)
set(state_header "^(app|optics|catalogue|imaging|display|editing|plots|exchange)/[a-z_]+_state\\.h$")

# The folder of a path relative to src/ (a source file or a quoted include); empty when none.
function(folder_of path out)
  if(path MATCHES "^optics/engine/")
    set(f engine)
  elseif(path STREQUAL "version.h")
    set(f platform)
  elseif(path STREQUAL "main.cpp" OR path STREQUAL "setup_main.cpp")
    set(f program)
  elseif(path MATCHES "^([a-z_]+)/")
    set(f "${CMAKE_MATCH_1}")
    if(NOT f IN_LIST folders)
      set(f "")
    endif()
  else()
    set(f "")
  endif()
  set(${out} "${f}" PARENT_SCOPE)
endfunction()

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
  folder_of("${file}" from)
  if(NOT from)
    string(APPEND violations "  src/${file}  (a folder the layering does not know)\n")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quoted "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
    get_filename_component(header_name "${header}" NAME)
    set(rule "")
    if(quoted STREQUAL "\"")
      folder_of("${header}" to)
      if(NOT to)
        set(rule "a header of no folder of src/")
      elseif(to STREQUAL from)
      elseif(file MATCHES "${state_header}")
        if(NOT to MATCHES "^(platform|engine|app)$")
          set(rule "a state header includes only platform, the engine, app and its own folder")
        endif()
      elseif(header MATCHES "${state_header}" AND from IN_LIST subsystems)
      elseif(NOT to IN_LIST may_include_${from})
        set(rule "${from} does not include ${to}")
      endif()
    elseif(from STREQUAL "engine" AND NOT header MATCHES "^[a-z_]+$")
      set(rule "the engine includes only the C++ standard library")
    endif()
    if(NOT from STREQUAL "gui" AND NOT file STREQUAL "main.cpp")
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
    if(rule)
      string(APPEND violations "  src/${file}: ${line}  (${rule})\n")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes against the layering:\n${violations}")
endif()
message(STATUS "Include layering: ${checked} files follow the rules")
