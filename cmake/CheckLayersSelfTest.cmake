# Proves that CheckLayers.cmake refuses what it should: builds a small tree
# with one fault of each kind in WORK, runs the check on it and fails unless
# the check fails naming every fault, and passes on the same tree without them.
# Run by CTest as `cmake -DWORK=<scratch dir> -DQT_INCLUDE_DIR=<dir> -P cmake/CheckLayersSelfTest.cmake`.
cmake_minimum_required(VERSION 3.25)

if(NOT WORK OR NOT QT_INCLUDE_DIR)
  message(FATAL_ERROR "usage: cmake -DWORK=<scratch dir> -DQT_INCLUDE_DIR=<dir> -P CheckLayersSelfTest.cmake")
endif()

file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/render/foundation/Types.h "#include <string>\n")
file(WRITE ${WORK}/render/css/CssToken.h "#include \"render/foundation/Types.h\"\n#include \"CssLocal.h\"\n")
file(WRITE ${WORK}/render/css/CssLocal.h "")
file(WRITE ${WORK}/render/layout/table/TableGrid.h "#include \"render/dom/Element.h\"\n")
file(WRITE ${WORK}/render/dom/Element.h "#include \"render/layout/table/TableGrid.h\"\n")
file(WRITE ${WORK}/main_window/MainForm.h "#include <QWidget>\n#include \"render/dom/Element.h\"\n")
file(WRITE ${WORK}/tools/Tool.cpp "#include \"render/css/CssToken.h\"\n#include <QImage>\n")
file(WRITE ${WORK}/tests/render/css/CssTest.cpp "#include \"render/support/Fake.h\"\n#include \"tools/Tool.h\"\n")

function(run_check out_result out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -DQT_INCLUDE_DIR=${QT_INCLUDE_DIR}
                          -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE text)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

run_check(result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The check refuses a tree that keeps the layering: ${text}")
endif()

# Each fault, and a piece of the line the check must print for it.
set(cases
  "render/layout/table/TableGrid.cpp|#include <QWidget>|render/layout may not include QtWidgets (QWidget)"
  "render/layout/table/TableGrid.cpp|#include \"main_window/MainForm.h\"|render/layout may not include main_window/MainForm.h"
  "render/css/Sheet.cpp|#include \"main_window/MainForm.h\"|render/css may not include main_window/MainForm.h"
  "render/css/Sheet.cpp|#include <QtCore/QString>|render/css may not include QtCore"
  "render/css/values/Value.h|#include \"render/layout/table/TableGrid.h\"|render/css may not include render/layout/table/TableGrid.h"
  "render/css/values/Value.h|#include \"tools/Tool.h\"|render/css may not include tools/Tool.h"
  "render/css/values/Value.h|#include \"tests/render/css/Fixture.h\"|render/css may not include tests/render/css/Fixture.h"
  "render/css/values/Value.h|#include \"render/support/Fake.h\"|render/support/Fake.h (no ruled folder)"
  "render/css/values/Value.h|#include \"../../foundation/Types.h\"|../../foundation/Types.h climbs out"
  "render/css/values/Value.h|#include \"Missing.h\"|Missing.h is no file beside it"
  "render/text/Shaper.h|#include <string>|render/text/Shaper.h: its folder has no rule"
  "tools/Other.cpp|#include \"tests/render/css/Fixture.h\"|tools may not include tests/render/css/Fixture.h"
)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  list(GET fields 2 expected)
  file(APPEND ${WORK}/${file} "${line}\n")
endforeach()

run_check(result text)
if(result EQUAL 0)
  message(FATAL_ERROR "The check passes a tree that breaks the layering")
endif()
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 2 expected)
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The check does not report \"${expected}\":\n${text}")
  endif()
endforeach()
message(STATUS "The layering check refuses every fault of the scratch tree")
