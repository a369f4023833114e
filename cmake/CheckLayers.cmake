# Fails when a source file includes across the layering: each folder may
# include only itself and the folders its rule names, and only the Qt modules
# its rule allows. Run by CTest as `cmake -DROOT=<tree> -DQT_INCLUDE_DIR=<dir>
# -P cmake/CheckLayers.cmake`; it reads includes as text and compiles nothing.
#
# Every file under a ruled folder is read, however deep: a subfolder is judged
# by the rule of the nearest ruled folder above it (render/layout/table is
# render/layout). An include of ours names its folder from the tree's root
# ("render/css/CssToken.h") or, with no folder at all, a file beside the one
# that includes it; an include that climbs ("../x.h") or whose root is no ruled
# folder ("tests/...", "render/support/...") is refused, so nothing gets past
# the table by being absent from it.
cmake_minimum_required(VERSION 3.25)

# One rule a folder: "folder|folders it may include|Qt modules it may include".
# "render/*" is every engine folder, "*" every folder or every Qt module.
set(LAYER_RULES
  # Program: colour < platform < main_window < list_editor < app.
  "colour||QtCore"
  "platform|colour|QtCore QtGui QtWidgets"
  "main_window|colour platform render/*|QtCore QtGui QtWidgets"
  "list_editor|colour platform main_window render/*|QtCore QtGui QtWidgets"
  "app|*|QtCore QtGui QtWidgets"
  # Engine: foundation < css, html < paint, image < svg < dom with layout
  # < drawing (the first floor with Qt) < view; markdown needs only foundation.
  "render/foundation||"
  "render/markdown|render/foundation|"
  "render/css|render/foundation|"
  "render/html|render/foundation|"
  "render/image|render/foundation|"
  "render/paint|render/foundation render/css render/image|"
  "render/svg|render/foundation render/image render/paint|"
  "render/dom|render/foundation render/css render/html render/image render/paint render/svg render/layout|"
  "render/layout|render/foundation render/css render/html render/image render/paint render/svg render/dom|"
  "render/drawing|render/foundation render/css render/html render/image render/paint render/svg render/dom render/layout|QtCore QtGui QtWidgets"
  "render/view|render/*|QtCore QtGui QtWidgets"
  # Tools, benchmarks and tests use what they run or test; only tests see tests.
  "tools|colour platform main_window list_editor render/*|*"
  "bench|colour platform main_window list_editor render/* tools|*"
  "tests|*|*"
)

if(NOT ROOT OR NOT QT_INCLUDE_DIR)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -DQT_INCLUDE_DIR=<qt6 include dir> -P CheckLayers.cmake")
endif()

set(ruled_folders "")
foreach(rule IN LISTS LAYER_RULES)
  string(REPLACE "|" ";" fields "${rule}")
  list(GET fields 0 folder)
  list(APPEND ruled_folders ${folder})
endforeach()

# The ruled folder that holds `path` (a folder or a file under ROOT), the
# deepest one when rules nest, or "".
function(ruled_folder_of path out)
  set(best "")
  foreach(folder IN LISTS ruled_folders)
    string(LENGTH "${folder}" length)
    string(LENGTH "${best}" best_length)
    if((path STREQUAL folder OR path MATCHES "^${folder}/") AND length GREATER best_length)
      set(best ${folder})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The Qt module that installs `header` (<QWidget> is QtWidgets), "Qt" for a
# Qt-looking name no installed module has, or "". Answers are kept by header.
function(qt_module_of header out)
  string(MAKE_C_IDENTIFIER "qt_module_${header}" cached)
  if(DEFINED ${cached})
    set(${out} "${${cached}}" PARENT_SCOPE)
    return()
  endif()
  set(module "")
  if(header MATCHES "^(Qt[A-Za-z]+)/")
    set(module ${CMAKE_MATCH_1})
  else()
    foreach(candidate QtCore QtGui QtWidgets QtNetwork QtConcurrent QtTest QtSvg QtXml QtDBus QtOpenGL)
      if(EXISTS ${QT_INCLUDE_DIR}/${candidate}/${header})
        set(module ${candidate})
        break()
      endif()
    endforeach()
    if(NOT module AND header MATCHES "^(Q[A-Z][A-Za-z]*|Qt[A-Za-z]*|q[a-z]+\\.h)$")
      set(module Qt)
    endif()
  endif()
  set(${cached} "${module}" PARENT_SCOPE)
  set(${out} "${module}" PARENT_SCOPE)
endfunction()

# Whether `folder` is matched by an entry of `allowed`.
function(folder_allowed folder allowed out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(entry IN LISTS allowed)
    if(entry STREQUAL "*" OR entry STREQUAL folder)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    # Two steps: CMAKE_MATCH_1 of one condition is not yet set when the
    # arguments of the same if() are expanded.
    if(entry MATCHES "^(.*)/\\*$")
      if(folder MATCHES "^${CMAKE_MATCH_1}/")
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# The top folders of the ruled ones (render for render/css): an angle include
# under one of them is ours, not a system header.
set(tree_roots "")
foreach(folder IN LISTS ruled_folders)
  string(REGEX REPLACE "/.*" "" root "${folder}")
  list(APPEND tree_roots ${root})
endforeach()
list(REMOVE_DUPLICATES tree_roots)

set(faults "")
set(read_files "")
foreach(rule IN LISTS LAYER_RULES)
  string(REPLACE "|" ";" fields "${rule}")
  list(GET fields 0 folder)
  list(GET fields 1 allowed)
  list(GET fields 2 qt_allowed)
  string(REPLACE " " ";" allowed "${allowed}")
  string(REPLACE " " ";" qt_allowed "${qt_allowed}")
  list(APPEND allowed ${folder})
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH rel ${ROOT} ${source})
    # A file under a nested rule is read once, by the deepest rule.
    ruled_folder_of("${rel}" owner)
    if(NOT owner STREQUAL folder)
      continue()
    endif()
    list(APPEND read_files ${rel})
    get_filename_component(source_dir ${source} DIRECTORY)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(quote "${CMAKE_MATCH_1}")
      set(header "${CMAKE_MATCH_2}")
      if(header MATCHES "(^|/)\\.\\.?/")
        list(APPEND faults "${rel}: ${header} climbs out of the tree's folders")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" root "${header}")
      if(quote STREQUAL "\"" OR (header MATCHES "/" AND root IN_LIST tree_roots))
        if(NOT header MATCHES "/")
          # A file beside the includer, in the includer's own folder.
          if(NOT EXISTS ${source_dir}/${header})
            list(APPEND faults "${rel}: ${header} is no file beside it and names no folder")
          endif()
          continue()
        endif()
        get_filename_component(header_dir "${header}" DIRECTORY)
        ruled_folder_of("${header_dir}" included_folder)
        # "*" (tests) also takes paths relative to the includer's folder.
        folder_allowed("${included_folder}" "${allowed}" ok)
        if(NOT included_folder AND NOT ok)
          list(APPEND faults "${rel}: ${folder} may not include ${header} (no ruled folder)")
        elseif(NOT ok)
          list(APPEND faults "${rel}: ${folder} may not include ${header}")
        endif()
        continue()
      endif()
      qt_module_of("${header}" module)
      if(module AND NOT module IN_LIST qt_allowed AND NOT "*" IN_LIST qt_allowed)
        list(APPEND faults "${rel}: ${folder} may not include ${module} (${header})")
      endif()
    endforeach()
  endforeach()
endforeach()

# An engine folder no rule names would escape the check altogether.
file(GLOB_RECURSE engine_sources RELATIVE ${ROOT} ${ROOT}/render/*.cpp ${ROOT}/render/*.h)
foreach(rel IN LISTS engine_sources)
  if(NOT rel IN_LIST read_files)
    list(APPEND faults "${rel}: its folder has no rule in cmake/CheckLayers.cmake")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the layering:\n  ${text}")
endif()
list(LENGTH read_files count)
message(STATUS "Includes keep the layering (${count} files read)")
