# The program's data reached by name, checked over every source file under src/ (run by CTest as
# the test NamedAccess: cmake -DSOURCE_DIR=<src> -P check_named_access.cmake). A file breaks a
# rule when it holds:
#   - a grid column or record field by its number (column(<number>), field(<number>),
#     cellValue(<row>, <number>)) outside src/platform/db, where a statement's columns are the
#     database layer's own business: the fields are app::RxField, app::SurfaceField and
#     app::GlassField, their grid columns MainForm::listing and MainForm::detail;
#   - a field of a row, a record or a statement's select list by a number, outside src/platform/db:
#     a subscript or at() of a row (record[0], row[1], v[2], values, fields, surface, source,
#     header, at(1)), a recordset's or statement's value(), valueAt(), column(), cell() and a
#     row's At(), the name lists (kRxFields[0], kSurfaceColumns[1]) and the column rules
#     (SurfaceColumnRule(1)), and a check of a column (check(4, ...)), whenever a number literal
#     is part of the position ("2", "k + 2", "c - 1"). A loop index alone is fine. The fields
#     are RxField and SurfaceField, a statement's own select list a small enum beside it;
#   - a read-out or its caption by its number: TextD(<number>), TextD[<number>], LabelD(<number>),
#     static_cast<ReadOut>(<number>), the report's readouts, readoutBack and captions by a number
#     (readouts[i + 6]): the read-outs are optics::ReadOut, published in TraceState::readOuts,
#     their boxes MainForm::readOutBox, their captions MainForm::readOutCaption;
#   - a scale label of the object-map window by its number: Text1(<number>), Text1[k + 1],
#     static_cast<ScaleLabel>(<number>) (a number literal anywhere in the position): the labels
#     are imaging::ScaleLabel, their boxes FrmObjectMap::scaleLabel;
#   - a column of the printed report by its number (ColumnX, SurfaceCellText and DecimalText of a
#     number, AlignDecimal's or AlignedInk's tab column a number): the table's columns are the
#     surface fields they print, the aberration block's tabs are named;
#   - a column of the sweep table PlotData by a number (PlotData.get(p, 4), store(i, 11, v),
#     data.get(c, 10), static_cast<PlotColumn>(4)): its columns are optics::PlotColumn;
#   - a ray of the trace or a ray column by its number, outside their table
#     (src/optics/engine/ray_code.h): a RayCode or RayColumn made of a number
#     (static_cast<RayCode>(9), RayColumn(k + 1)), a subscript of the arrays by code or by column
#     (rayResults, rayX, rayY, rayLocalZ, rayLocalY, endLocalZ, endLocalY, endU, finalU,
#     traceRayWork; a row's ray, value and v) and a call given a ray by number (rayResult(2, p),
#     r.x(9, s), TraceRx(state, 0, 13), TraceRxOn, TraceRxWith, HTanUData.get(8, p), store, and
#     the drawing's pair(4, 3, u)): the rays are engine::RayCode, the columns engine::RayColumn;
#   - the working copy's table named in a string outside its module (src/optics/working_copy*):
#     the working copy is read as a snapshot and changed through that module's functions;
#   - a record field by a string literal outside src/platform: a data control's or recordset's
#     field(), fieldIfPresent(), writeField(), holdField(), showField(), fieldIndex(), setValue(),
#     a member value(), a control's bindTo(source, ...), a DLookup(state, ...) and a
#     ProgramDefault(state, ...) of "Name" (bare or in QStringLiteral, QLatin1String, QString):
#     the fields are RxField, SurfaceField, GlassField and DefaultsField, whose overloads take
#     the enum (app::FieldName gives the name);
#   - a catch whose body is empty: an error is handled, reported or passed on.
# Every violation is listed with its file and line; any violation fails the test. (A matrix
# declared as float v[4][4] is no row: a subscript followed by another is not taken.)
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is required")
endif()

# Whether an expression holds a number literal as one of its terms ("2", "k + 2", "c - 1"; not
# "int16_t", "0.5" or "kLine2").
function(has_literal expression out)
  if(" ${expression} " MATCHES "[^A-Za-z0-9_.][0-9]+[^A-Za-z0-9_.]")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The argument lists of the calls of `name` in code, one nesting of parentheses deep, each
# without its parentheses; `before` (a regex) is what must stand right before the name.
function(call_arguments code before name out)
  set(nested "([^()]|\\([^()]*\\))*")
  string(REGEX MATCHALL "${before}${name}\\(${nested}\\)" calls "${code}")
  set(result "")
  foreach(call IN LISTS calls)
    string(FIND "${call}" "${name}(" at)
    string(LENGTH "${name}(" skip)
    math(EXPR from "${at} + ${skip}")
    string(LENGTH "${call}" length)
    math(EXPR count "${length} - ${from} - 1")
    string(SUBSTRING "${call}" ${from} ${count} arguments)
    string(REPLACE ";" "," arguments "${arguments}")
    list(APPEND result "${arguments}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Whether the line reaches a scale label of the object-map window by a number: a subscript or
# call of Text1 with one argument, or a cast to ScaleLabel, whose position holds a number
# literal (the array's construction with its bounds, Text1(this, name, 0, 5), is no position).
function(scale_label_rule code out)
  set(${out} FALSE PARENT_SCOPE)
  set(nested "([^()]|\\([^()]*\\))*")
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_])Text1(\\[[^];]*\\]|\\(${nested}\\))" uses "${code}")
  string(REGEX MATCHALL "static_cast<([a-z]+::)?ScaleLabel>\\(${nested}\\)" casts "${code}")
  foreach(use IN LISTS uses casts)
    string(REGEX REPLACE "^[^[(]*[[(]" "" inside "${use}")
    if(inside MATCHES ",")
      continue()
    endif()
    has_literal("${inside}" literal)
    if(literal)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Whether the line reaches a ray of the trace or a ray column by a number (a number literal
# anywhere in the position): a RayCode or RayColumn made of one, a subscript of the arrays by code
# or by column, or a call that takes a ray code given one.
function(ray_rule code out)
  set(${out} FALSE PARENT_SCOPE)
  set(nested "([^()]|\\([^()]*\\))*")
  set(start "(^|[^A-Za-z0-9_])")
  # Made of a number: static_cast<RayCode>(9), RayColumn(k + 1), RayCode{3}.
  string(REGEX MATCHALL "static_cast<([a-z]+::)?(RayCode|RayColumn)>\\(${nested}\\)" casts "${code}")
  string(REGEX MATCHALL "${start}(RayCode|RayColumn)(\\(${nested}\\)|{[^};]*})" made "${code}")
  foreach(use IN LISTS casts made)
    string(REGEX REPLACE "^[^({]*(RayCode|RayColumn)>?[({]" "" inside "${use}")
    has_literal("${inside}" literal)
    if(literal)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  # The arrays by code and by column, subscripted by a number.
  set(arrays "rayResults|rayX|rayY|rayLocalZ|rayLocalY|endLocalZ|endLocalY|endU|finalU|traceRayWork|ray|value|v")
  string(REGEX MATCHALL "(\\.|->)(${arrays})\\[[^];]*\\]" subscripts "${code}")
  foreach(s IN LISTS subscripts)
    string(REGEX REPLACE "^[^[]*\\[" "" inside "${s}")
    has_literal("${inside}" literal)
    if(literal)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  # Calls given a ray by number, with the positions of their rays: rayResult(code, point),
  # r.x(code, surf) and r.y(code, surf), TraceRx(state, first, last, ...),
  # TraceRxWith(state, controls, first, last, ...), TraceRxOn(state, copy, controls, first, last),
  # HTanUData.get(code, point) and store(code, point, value), the drawing's pair(top, ...).
  foreach(call IN ITEMS "${start}#rayResult#0" "(\\.|->)#x#0" "(\\.|->)#y#0" "${start}#TraceRx#1,2"
                        "${start}#TraceRxWith#2,3" "${start}#TraceRxOn#3,4" "HTanUData(\\.|->)#get#0"
                        "HTanUData(\\.|->)#store#0" "${start}#pair#0,1")
    string(REGEX MATCH "^([^#]*)#([^#]*)#(.*)$" parts "${call}")
    set(before "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    string(REPLACE "," ";" positions "${CMAKE_MATCH_3}")
    call_arguments("${code}" "${before}" "${name}" calls)
    foreach(arguments IN LISTS calls)
      string(REPLACE "," ";" given "${arguments}")
      list(LENGTH given count)
      if(name MATCHES "^[xy]$" AND NOT count EQUAL 2)
        continue()  # a point's x() or y(), no ray
      endif()
      foreach(position IN LISTS positions)
        if(position LESS count)
          list(GET given ${position} ray)
          has_literal("${ray}" literal)
          if(literal)
            set(${out} TRUE PARENT_SCOPE)
            return()
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# The rule a line breaks by reaching a field, a column or a read-out by its number, or "".
function(position_rule code out)
  set(${out} "" PARENT_SCOPE)
  set(start "(^|[^A-Za-z0-9_])")
  # A row's, a record's or the report's read-outs by a subscript or at() of a number.
  set(rows "record|row|v|values|fields|surface|source|header|readouts|readoutBack|captions")
  string(REGEX MATCHALL "${start}(${rows})(\\[[^];]*\\]|\\.at\\([^;)]*\\))(.|$)" subscripts "${code}")
  foreach(s IN LISTS subscripts)
    if(s MATCHES "\\][[]$" OR s MATCHES "^[.>]v")
      continue()  # a matrix; a member v is some other vector (a ray row's)
    endif()
    string(FIND "${code}" "${s}" at)
    string(SUBSTRING "${code}" 0 ${at} before)
    string(FIND "${s}" "]" close REVERSE)
    set(after "")
    if(close GREATER 0)
      math(EXPR close "${at} + ${close}")
      string(SUBSTRING "${code}" ${close} -1 after)
    endif()
    if(after MATCHES "^\\] *(;|=[^=]|{)" AND before MATCHES "[A-Za-z0-9_>*&] *$" AND NOT before MATCHES "return *$")
      continue()  # a declaration: T row[3];
    endif()
    string(REGEX REPLACE "^[^[(]*[[(]" "" inside "${s}")
    has_literal("${inside}" literal)
    if(literal)
      set(${out} "a field of a row or a read-out by its number" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  # The name lists by a number.
  string(REGEX MATCHALL "k[A-Za-z]*(Fields|Columns)\\[[^];]*\\]" subscripts "${code}")
  foreach(s IN LISTS subscripts)
    string(REGEX REPLACE "^[^[]+" "" inside "${s}")
    has_literal("${inside}" literal)
    if(literal)
      set(${out} "a field name by its number" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(code MATCHES "${start}at\\([0-9]+\\)" OR code MATCHES "${start}check\\([0-9]+ *,")
    set(${out} "a field of a row by its number" PARENT_SCOPE)
    return()
  endif()
  # Calls whose one argument, or whose last of two, is a position.
  set(member "(->|\\.)")
  set(free "(^|[^A-Za-z0-9_])")
  foreach(call IN ITEMS "${member}|value" "${member}|valueAt" "${member}|column" "${member}|cell" "${free}|At"
                        "|cellValue" "${free}|field" "|ColumnRule" "static_cast<|ReadOut>"
                        "static_cast<|optics::ReadOut>" "${free}|ColumnX" "|SurfaceCellText" "|DecimalText")
    string(FIND "${call}" "|" bar REVERSE)
    string(SUBSTRING "${call}" 0 ${bar} before)
    math(EXPR from "${bar} + 1")
    string(SUBSTRING "${call}" ${from} -1 name)
    call_arguments("${code}" "${before}" "${name}" calls)
    foreach(arguments IN LISTS calls)
      string(REPLACE "," ";" parts "${arguments}")
      list(LENGTH parts count)
      if(name MATCHES "ColumnX|SurfaceCellText|DecimalText")
        list(GET parts 0 position)
      elseif(count EQUAL 1)
        set(position "${arguments}")
      elseif(count EQUAL 2 AND name MATCHES "valueAt|At|cellValue")
        list(GET parts 1 position)
      else()
        continue()  # a lookup with a default, not a position
      endif()
      has_literal("${position}" literal)
      if(literal)
        set(${out} "a column or field by its number" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  # The sweep table's columns: PlotData.get(row, column), store(row, column, value), at(row, column),
  # also through a local name `data`, and a PlotColumn made of a number.
  set(argument "([^,()]|\\([^()]*\\))*")
  string(REGEX MATCHALL "(PlotData|${free}data)(\\.|->)(get|store|at)\\(${argument},${argument}" accesses "${code}")
  foreach(access IN LISTS accesses)
    string(REGEX REPLACE "^[^(]*\\(${argument}," "" position "${access}")
    has_literal("${position}" literal)
    if(literal)
      set(${out} "a column of PlotData by its number" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(code MATCHES "PlotColumn *>? *[({]([^)};]*[^A-Za-z0-9_.])?[0-9]")
    set(${out} "a column of PlotData by its number" PARENT_SCOPE)
    return()
  endif()
  # The report's decimal tabs: AlignDecimal(page, tabs, column, text), AlignedInk(page, column, texts).
  foreach(callee IN ITEMS AlignDecimal AlignedInk)
    call_arguments("${code}" "${free}" "${callee}" calls)
    foreach(arguments IN LISTS calls)
      string(REPLACE "," ";" parts "${arguments}")
      list(LENGTH parts count)
      if(callee STREQUAL "AlignDecimal" AND count GREATER 2)
        list(GET parts 2 position)
      elseif(callee STREQUAL "AlignedInk" AND count GREATER 1)
        list(GET parts 1 position)
      else()
        continue()
      endif()
      has_literal("${position}" literal)
      if(literal)
        set(${out} "a column of the printed report by its number" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(violations "")
set(checked 0)
foreach(file IN LISTS sources)
  math(EXPR checked "${checked} + 1")
  # The lines, each one list element: a square bracket would keep CMake from splitting a list at
  # the semicolons that follow it (a "']'" would join the rest of the file into one line), and a
  # backslash would escape the next separator, so both stand for themselves only within a line.
  file(READ ${SOURCE_DIR}/${file} text)
  string(REPLACE "\\" "<vm-bs>" text "${text}")
  string(REPLACE "[" "<vm-ls>" text "${text}")
  string(REPLACE "]" "<vm-rs>" text "${text}")
  string(REPLACE ";" "<vm-sc>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REPLACE "<vm-ls>" "[" line "${line}")
    string(REPLACE "<vm-rs>" "]" line "${line}")
    string(REPLACE "<vm-bs>" "\\" line "${line}")
    string(REPLACE "<vm-sc>" ";" line "${line}")
    string(REGEX REPLACE "//.*$" "" code "${line}")
    set(rule "")
    if(NOT file MATCHES "^platform/db/" AND code MATCHES "[^A-Za-z_](column|field)\\([0-9]+\\)|cellValue\\([^,]*, *[0-9]+\\)")
      set(rule "a column or field by its number")
    endif()
    # Only a line with a number literal in it can reach anything by a number.
    if(NOT file MATCHES "^platform/db/" AND code MATCHES "[^A-Za-z0-9_.][0-9]")
      position_rule("${code}" position)
      if(position)
        set(rule "${position}")
      endif()
      scale_label_rule("${code}" scale)
      if(scale)
        set(rule "a scale label of the object map by its number")
      endif()
      if(NOT file STREQUAL "optics/engine/ray_code.h")
        ray_rule("${code}" ray)
        if(ray)
          set(rule "a ray or a ray column by its number")
        endif()
      endif()
    endif()
    if(code MATCHES "(TextD|LabelD)[[(][0-9]+[])]")
      set(rule "a read-out box or caption by its number")
    endif()
    if(NOT file MATCHES "^optics/working_copy" AND code MATCHES "\"[^\"]*Rx Detail Temp")
      set(rule "the working copy's table outside its module")
    endif()
    if(NOT file MATCHES "^platform/")
      set(literal "((QStringLiteral|QLatin1String|QString)\\( *)?\"")
      if(code MATCHES "(^|[^A-Za-z0-9_])(field|fieldIfPresent|writeField|holdField|showField|fieldIndex|setValue)\\( *${literal}"
         OR code MATCHES "(\\.|->)value\\( *${literal}"
         OR code MATCHES "(^|[^A-Za-z0-9_])(bindTo|DLookup|ProgramDefault)\\([^,()]*, *${literal}")
        set(rule "a record field by a string literal")
      endif()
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
