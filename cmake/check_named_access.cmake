# The program's data reached by name, checked over every source file under src/ (run by CTest as
# the test NamedAccess: cmake -DSOURCE_DIR=<src> -P check_named_access.cmake). A file breaks a
# rule when it holds:
#   - a grid column or record field by its number (column(<number>), field(<number>),
#     cellValue(<row>, <number>)) outside src/platform/db, where a statement's columns are the
#     database layer's own business: the fields are app::RxField, app::SurfaceField and
#     app::GlassField, their grid columns MainForm::listing and MainForm::detail;
#   - a read-out box by its number, TextD(<number>) or TextD[<number>]: the read-outs are
#     optics::ReadOut, published in TraceState::readOuts, their boxes MainForm::readOutBox;
#   - the working copy's table named in a string outside its module (src/optics/working_copy*):
#     the working copy is read as a snapshot and changed through that module's functions;
#   - a catch whose body is empty: an error is handled, reported or passed on.
# Every violation is listed with its file and line; any violation fails the test.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is required")
endif()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(violations "")
set(checked 0)
foreach(file IN LISTS sources)
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${SOURCE_DIR}/${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")
    set(rule "")
    if(NOT file MATCHES "^platform/db/" AND code MATCHES "[^A-Za-z_](column|field)\\([0-9]+\\)|cellValue\\([^,]*, *[0-9]+\\)")
      set(rule "a column or field by its number")
    endif()
    if(code MATCHES "TextD[[(][0-9]+[])]")
      set(rule "a read-out box by its number")
    endif()
    if(NOT file MATCHES "^optics/working_copy" AND code MATCHES "\"[^\"]*Rx Detail Temp")
      set(rule "the working copy's table outside its module")
    endif()
    if(rule)
      string(APPEND violations "  src/${file}:${number}: ${line}  (${rule})\n")
    endif()
  endforeach()
  # An empty catch, on one line or over several.
  file(READ ${SOURCE_DIR}/${file} text)
  if(text MATCHES "catch[ \t]*\\([^)]*\\)[ \t\r\n]*{[ \t\r\n]*}")
    string(APPEND violations "  src/${file}: ${CMAKE_MATCH_0}  (an empty catch)\n")
  endif()
endforeach()

if(violations)
  message(FATAL_ERROR "Data reached by position, or errors dropped:\n${violations}")
endif()
message(STATUS "Named access: ${checked} files follow the rules")
