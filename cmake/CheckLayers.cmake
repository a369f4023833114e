# Fails when a source file includes across the layering: each folder may
# include only itself and the folders its rule names, and only the Qt modules
# its rule allows. Run by CTest as `cmake -DROOT=<tree> -DQT_INCLUDE_DIR=<dir>
# -P cmake/CheckLayers.cmake`; it reads includes as text and compiles nothing.
#
cmake_minimum_required(VERSION 3.25)

# One rule a folder: "folder|folders it may include|Qt modules it may include".
set(LAYER_RULES
  "colour||QtCore"
  "platform|colour|QtCore QtGui QtWidgets"
  "main_window|colour platform render/*|QtCore QtGui QtWidgets"
  "list_editor|colour platform main_window render/*|QtCore QtGui QtWidgets"
  "app|*|QtCore QtGui QtWidgets"
  "render/foundation||"
  "render/markdown|render/foundation|"
  "render/css|render/foundation|"
  "render/html|render/foundation|"
  "render/image|render/foundation|"
  "render/paint|render/foundation render/css render/image|"
  "render/svg|render/foundation render/css render/image render/paint|"
  "render/dom|render/foundation render/css render/html render/image render/paint render/svg render/layout|"
  "render/layout|render/foundation render/css render/html render/image render/paint render/svg render/dom|"
  "render/drawing|render/foundation render/css render/html render/image render/paint render/svg render/dom render/layout|QtCore QtGui QtWidgets"
  "render/view|render/*|QtCore QtGui QtWidgets"
)

if(NOT ROOT OR NOT QT_INCLUDE_DIR)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -DQT_INCLUDE_DIR=<qt6 include dir> -P CheckLayers.cmake")
endif()

# The Qt module that installs `header` (<QWidget> is QtWidgets), or "".
function(qt_module_of header out)
  set(${out} "" PARENT_SCOPE)
  string(REGEX MATCH "^(Qt[A-Za-z]+)/" prefixed "${header}")
  if(prefixed)
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    return()
  endif()
  foreach(module QtCore QtGui QtWidgets QtNetwork QtConcurrent QtTest QtSvg QtXml QtDBus QtOpenGL)
    if(EXISTS ${QT_INCLUDE_DIR}/${module}/${header})
      set(${out} ${module} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Whether `folder` is matched by an entry of `allowed` ("render/*" matches any engine folder).
function(folder_allowed folder allowed out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(entry IN LISTS allowed)
    if(entry STREQUAL "*" OR entry STREQUAL folder)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(entry MATCHES "^(.*)/\\*$" AND folder MATCHES "^${CMAKE_MATCH_1}/")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

set(program_and_engine_folders "")
foreach(rule IN LISTS LAYER_RULES)
  string(REPLACE "|" ";" fields "${rule}")
  list(GET fields 0 folder)
  list(APPEND program_and_engine_folders ${folder})
endforeach()

set(faults "")
foreach(rule IN LISTS LAYER_RULES)
  string(REPLACE "|" ";" fields "${rule}")
  list(GET fields 0 folder)
  list(GET fields 1 allowed)
  list(GET fields 2 qt_allowed)
  string(REPLACE " " ";" allowed "${allowed}")
  string(REPLACE " " ";" qt_allowed "${qt_allowed}")
  list(APPEND allowed ${folder})
  file(GLOB sources ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH rel ${ROOT} ${source})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
      get_filename_component(included_folder "${header}" DIRECTORY)
      if(included_folder IN_LIST program_and_engine_folders)
        folder_allowed(${included_folder} "${allowed}" ok)
        if(NOT ok)
          list(APPEND faults "${rel}: ${folder} may not include ${header}")
        endif()
        continue()
      endif()
      qt_module_of("${header}" module)
      if(module AND NOT module IN_LIST qt_allowed)
        list(APPEND faults "${rel}: ${folder} may not include ${module} (${header})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the layering:\n  ${text}")
endif()
message(STATUS "Includes keep the layering")
