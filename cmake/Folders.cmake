# Targets are made from folders: a folder's sources are globbed, and a target
# exists only once its folders hold code.

set(TINTWELL_ALL_LIBRARIES "")

function(tintwell_sources out)
  set(files "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# tintwell_library(name [SUPPORT] FOLDERS f... LINKS l...). A SUPPORT library
# serves tests, tools and benchmarks only: the program never links it.
function(tintwell_library name)
  cmake_parse_arguments(ARG "SUPPORT" "" "FOLDERS;LINKS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TINTWELL_DECLARED_LIBRARIES ${name})
  tintwell_sources(files ${ARG_FOLDERS})
  list(FILTER files INCLUDE REGEX "\\.cpp$")
  if(NOT files)
    return()
  endif()
  tintwell_sources(all ${ARG_FOLDERS})
  add_library(${name} STATIC ${all})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  # A library of ours whose folders hold no code yet is left out; any other
  # name that is not a target is a mistake.
  get_property(declared GLOBAL PROPERTY TINTWELL_DECLARED_LIBRARIES)
  foreach(lib IN LISTS ARG_LINKS)
    if(TARGET ${lib})
      target_link_libraries(${name} PUBLIC ${lib})
    elseif(NOT lib IN_LIST declared)
      message(FATAL_ERROR "${name} links ${lib}, which is neither a target nor a library of ours")
    endif()
  endforeach()
  if(ARG_LINKS MATCHES "Qt6::")
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  if(NOT ARG_SUPPORT)
    set(libs ${TINTWELL_ALL_LIBRARIES})
    list(APPEND libs ${name})
    set(TINTWELL_ALL_LIBRARIES ${libs} PARENT_SCOPE)
  endif()
  # Folders are joined with "," so one library stays one entry of the map list.
  string(REPLACE ";" "," folder_text "${ARG_FOLDERS}")
  set_property(GLOBAL APPEND PROPERTY TINTWELL_FOLDER_MAP "${name}=${folder_text}")
endfunction()

# The library that owns a source folder, for linking its tests.
function(tintwell_library_for_folder folder out)
  set(${out} "" PARENT_SCOPE)
  get_property(map GLOBAL PROPERTY TINTWELL_FOLDER_MAP)
  foreach(entry IN LISTS map)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 lib)
    list(GET parts 1 folder_text)
    string(REPLACE "," ";" folders "${folder_text}")
    foreach(f IN LISTS folders)
      if(f STREQUAL folder)
        set(${out} ${lib} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
endfunction()

# One GoogleTest binary per folder under tests/ (tests/render/css -> tests_render_css),
# and the check that every folder includes only what lies below it.
function(tintwell_tests)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  get_target_property(qt_core_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  list(FILTER qt_core_dirs INCLUDE REGEX "/QtCore$")
  list(GET qt_core_dirs 0 qt_core_dir)
  get_filename_component(qt_include_dir ${qt_core_dir} DIRECTORY)
  add_test(NAME include_layers
           COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DQT_INCLUDE_DIR=${qt_include_dir}
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
  add_test(NAME include_layers_refuses
           COMMAND ${CMAKE_COMMAND} -DWORK=${CMAKE_BINARY_DIR}/include_layers_scratch
                   -DQT_INCLUDE_DIR=${qt_include_dir}
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayersSelfTest.cmake)
  file(GLOB_RECURSE test_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  set(folders "")
  foreach(f IN LISTS test_files)
    get_filename_component(dir ${f} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
    list(APPEND folders ${rel})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    file(GLOB sources CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/tests/${folder}/*.h)
    string(REPLACE "/" "_" name "tests_${folder}")
    add_executable(${name} ${sources})
    tintwell_library_for_folder(${folder} lib)
    if(NOT lib)
      set(lib ${TINTWELL_ALL_LIBRARIES})
    endif()
    # Support libraries the tests include, such as the fake container.
    foreach(source IN LISTS sources)
      tintwell_libraries_used_by(${source} used)
      list(APPEND lib ${used})
    endforeach()
    list(REMOVE_DUPLICATES lib)
    target_link_libraries(${name} PRIVATE ${lib} GTest::gtest GTest::gmock)
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/${folder}/main.cpp)
      # The folder brings its own main (for example to create a QApplication).
    else()
      target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE TINTWELL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # The tools' tests run the tools themselves.
    if(folder STREQUAL "tools")
      get_property(tools GLOBAL PROPERTY TINTWELL_TOOL_TARGETS)
      add_dependencies(${name} ${tools})
      target_compile_definitions(${name} PRIVATE TINTWELL_TOOLS_DIR="${CMAKE_BINARY_DIR}")
    endif()
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    # Tests in tests/screen read real pixels and run on the X server (xvfb-run).
    # They share one server, its pointer and its windows, so they take turns.
    if(folder MATCHES "^screen")
      set(env "QT_QPA_PLATFORM=xcb")
      set(lock "x-server")
    else()
      set(env "QT_QPA_PLATFORM=offscreen")
      set(lock "")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
                         PROPERTIES ENVIRONMENT "${env}" LABELS "${folder}"
                                    RESOURCE_LOCK "${lock}")
  endforeach()
endfunction()

# The libraries of ours whose headers `source` includes, directly or through
# a header of its own folder (tools/fuzz/FuzzChecks.h), so a tool links only
# what it uses.
function(tintwell_libraries_used_by source out)
  set(libs "")
  set(pending ${source})
  set(seen "")
  while(pending)
    list(POP_FRONT pending file)
    list(APPEND seen ${file})
    file(STRINGS ${file} qt_lines REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
    if(qt_lines)
      list(APPEND libs Qt6::Widgets)
    endif()
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" header "${line}")
      get_filename_component(folder ${header} DIRECTORY)
      tintwell_library_for_folder("${folder}" lib)
      if(lib)
        list(APPEND libs ${lib})
      elseif(EXISTS ${CMAKE_SOURCE_DIR}/${header} AND NOT ${CMAKE_SOURCE_DIR}/${header} IN_LIST seen)
        list(APPEND pending ${CMAKE_SOURCE_DIR}/${header})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES libs)
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# bench/<name>.cpp -> bench_<name>.
function(tintwell_benchmarks)
  find_package(benchmark REQUIRED)
  file(GLOB bench_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(f IN LISTS bench_files)
    get_filename_component(stem ${f} NAME_WE)
    add_executable(bench_${stem} ${f})
    tintwell_libraries_used_by(${f} libs)
    target_link_libraries(bench_${stem} PRIVATE ${libs} benchmark::benchmark_main)
    target_include_directories(bench_${stem} PRIVATE ${CMAKE_SOURCE_DIR})
  endforeach()
endfunction()

# tools/<name>.cpp -> <name>. The tools in TINTWELL_STATIC_TOOLS run once per
# small file, where loading the C and C++ runtimes cost more than the work: they
# link as static position-independent executables, with no dynamic loader and
# still at a random address. The sanitizers need the shared runtimes.
set(TINTWELL_STATIC_TOOLS md2html)
function(tintwell_tools)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -static-pie TINTWELL_HAVE_STATIC_PIE)
  file(GLOB tool_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp)
  foreach(f IN LISTS tool_files)
    get_filename_component(stem ${f} NAME_WE)
    add_executable(${stem} ${f})
    tintwell_libraries_used_by(${f} libs)
    target_link_libraries(${stem} PRIVATE ${libs})
    if(stem IN_LIST TINTWELL_STATIC_TOOLS AND TINTWELL_HAVE_STATIC_PIE AND NOT TINTWELL_SANITIZE)
      set_target_properties(${stem} PROPERTIES TINTWELL_STATIC ON)
      target_link_options(${stem} PRIVATE -static-pie)
    endif()
    target_include_directories(${stem} PRIVATE ${CMAKE_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY TINTWELL_TOOL_TARGETS ${stem})
  endforeach()
endfunction()

# tools/fuzz/<name>_fuzz.cpp -> fuzz/<name>_fuzz, libFuzzer harnesses. Every
# library is then built with the fuzzer's coverage hooks (see TINTWELL_FUZZ).
function(tintwell_fuzzers)
  file(GLOB fuzz_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/fuzz/*_fuzz.cpp)
  foreach(f IN LISTS fuzz_files)
    get_filename_component(stem ${f} NAME_WE)
    add_executable(${stem} ${f})
    tintwell_libraries_used_by(${f} libs)
    target_link_libraries(${stem} PRIVATE ${libs})
    target_link_options(${stem} PRIVATE -fsanitize=fuzzer)
    target_include_directories(${stem} PRIVATE ${CMAKE_SOURCE_DIR})
    set_target_properties(${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
endfunction()

# The help page TintwellHelp.html, made from help/TintwellHelp.md by the
# program's own md2html and put beside the tintwell executable, where the
# program looks for it.
function(tintwell_help)
  if(NOT TARGET tintwell OR NOT TARGET md2html)
    return()
  endif()
  set(source ${CMAKE_SOURCE_DIR}/help/TintwellHelp.md)
  set(template ${CMAKE_SOURCE_DIR}/help/HelpPage.html.in)
  set(script ${CMAKE_SOURCE_DIR}/cmake/BuildHelp.cmake)
  get_target_property(folder tintwell RUNTIME_OUTPUT_DIRECTORY)
  if(NOT folder)
    set(folder ${CMAKE_BINARY_DIR})
  endif()
  set(page ${folder}/TintwellHelp.html)
  add_custom_command(OUTPUT ${page}
                     COMMAND ${CMAKE_COMMAND} -DMD2HTML=$<TARGET_FILE:md2html> -DSOURCE=${source}
                             -DTEMPLATE=${template} -DOUTPUT=${page} -P ${script}
                     DEPENDS md2html ${source} ${template} ${script}
                     COMMENT "Writing the help page"
                     VERBATIM)
  add_custom_target(tintwell_help ALL DEPENDS ${page})
  add_dependencies(tintwell tintwell_help)
endfunction()
