# Build conventions shared by every folder.
#
# Libraries: every *.cpp below a top-level folder (except files named main.cpp)
# goes into one static library named after the folder. A library links only
# the libraries it names with DEPS, which must already exist: the libraries
# form a graph without cycles, declared bottom-up, and a call that runs the
# wrong way does not link. scripts/check-includes.sh holds the same order for
# the includes.
#
# Tests: tests/<folder>/*.cpp -> test_<folder>; tests/<folder>/slow/*.cpp ->
# test_<folder>_slow (label "slow"); tests/<folder>/tsan/*.cpp ->
# test_<folder>_tsan (label "tsan", built in the checking builds only: the
# ThreadSanitizer pass runs them);
# tests/<folder>/waits/*.cpp -> test_<folder>_waits (labels "slow" and
# "waits", one test per case: cases that mostly wait out time limits);
# tests/<folder>/pocl/*.cpp -> test_<folder>_pocl (label "pocl": runs on an
# installed OpenCL runtime, skips without one).
# A folder's main.cpp, when present, replaces gtest_main. A suite links its
# folder's library and whatever brisel_test_uses() adds for that folder; a
# race suite (tsan) links its folder's library alone.

add_library(brisel_common INTERFACE)
target_include_directories(brisel_common INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(brisel_common INTERFACE
  Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Concurrent Qt5::Svg Boost::boost Threads::Threads ${CMAKE_DL_LIBS})

set(BRISEL_LIBRARIES "" CACHE INTERNAL "")

include(${CMAKE_CURRENT_LIST_DIR}/SuiteTests.cmake)

# brisel_unity_sources(<out> <name> <source>...): the sources as compiled.
# With BRISEL_UNITY, the .cpp files go in batches of BRISEL_UNITY_BATCH
# (BRISEL_SANITIZE_UNITY_BATCH in the checking builds) into
# generated units that include them (by a path relative to that unit, so a
# clone elsewhere hits the compiler cache too): each batch parses the
# toolkit's and the standard library's headers once instead of once per
# file. A file with SKIP_UNITY_BUILD_INCLUSION set, one that has moc look at
# its own classes (it includes its .moc), and a family's instantiation unit
# (it includes the family's *Impl.h or *Instances.h: those units spend their
# time instantiating, not parsing, and their headers are made to be included
# once per unit), and one that includes the X11 or GL headers (their macros,
# Status, None, Bool, would reach the next files of its batch) compile on
# their own.
function(brisel_unity_sources out name)
  set(srcs ${ARGN})
  if(NOT BRISEL_UNITY OR name IN_LIST BRISEL_UNITY_EXCLUDE)
    set(${out} ${srcs} PARENT_SCOPE)
    return()
  endif()
  set(kept "")
  set(batch "")
  set(units "")
  set(dir ${PROJECT_BINARY_DIR}/unity)
  set(size ${BRISEL_UNITY_BATCH})
  if(BRISEL_SANITIZE)
    set(size ${BRISEL_SANITIZE_UNITY_BATCH})
  endif()
  foreach(s ${srcs})
    set(alone OFF)
    if(NOT s MATCHES "\\.cpp$")
      set(alone ON)
    else()
      get_source_file_property(skip ${s} SKIP_UNITY_BUILD_INCLUSION)
      if(skip)
        set(alone ON)
      else()
        file(STRINGS ${s} moc_include REGEX "^#include [<\"]([^>\"]*(\\.moc|Impl\\.h|Instances\\.h|Op\\.h)[>\"]|X11/|GL/|gpu/GLEntryPoints\\.h)")
        if(moc_include)
          set(alone ON)
        endif()
      endif()
    endif()
    if(alone)
      list(APPEND kept ${s})
    else()
      list(APPEND batch ${s})
    endif()
  endforeach()
  list(LENGTH batch n)
  set(i 0)
  set(k 0)
  set(text "")
  foreach(s ${batch})
    file(RELATIVE_PATH rel ${dir} ${s})
    string(APPEND text "#include \"${rel}\"\n")
    math(EXPR i "${i} + 1")
    math(EXPR rest "${i} % ${size}")
    if(rest EQUAL 0 OR i EQUAL n)
      set(unit ${dir}/${name}_${k}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "${text}" @ONLY)
      list(APPEND units ${unit})
      set(text "")
      math(EXPR k "${k} + 1")
    endif()
  endforeach()
  set(${out} ${kept} ${units} PARENT_SCOPE)
endfunction()

# brisel_add_pch(<name> LIBRARIES <folder>... HEADERS <header>...): one
# precompiled header, built once in brisel_<name>_pch and reused by the named
# libraries (declared after this call). Headers of the toolkit and the
# standard library only: a header of this tree in it would recompile every
# unit of those libraries whenever it changed.
set(BRISEL_PCH_TARGETS "" CACHE INTERNAL "")
function(brisel_add_pch name)
  if(NOT BRISEL_PCH)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBRARIES;HEADERS")
  set(target brisel_${name}_pch)
  set(stub ${PROJECT_BINARY_DIR}/generated/${target}.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// Holds a shared precompiled header.\n")
  endif()
  add_library(${target} STATIC ${stub})
  target_link_libraries(${target} PUBLIC brisel_common)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  target_precompile_headers(${target} PRIVATE ${arg_HEADERS})
  foreach(lib ${arg_LIBRARIES})
    set_property(GLOBAL PROPERTY BRISEL_PCH_OF_${lib} ${target})
  endforeach()
  set(BRISEL_PCH_TARGETS ${BRISEL_PCH_TARGETS} ${target} CACHE INTERNAL "")
endfunction()

# brisel_add_library(<folder> [DEPS <library>...])
# The units of a family of per-type instances, one per type, into <out>:
# in each, the family's headers, then its lines with @T@ standing for the
# type's name (U8, U16, F32, F64) and @D@ for its type code. The units
# include the family's headers only, so they also compile on their own in a
# batched build.
#
# brisel_type_units(<out> <folder/Name> TYPES <T>... INCLUDES <header>... LINES <line>...)
function(brisel_type_units out name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "TYPES;INCLUDES;LINES")
  set(head "// Generated by cmake/Brisel.cmake: the members of ${name} for one type.\n")
  foreach(h ${arg_INCLUDES})
    string(APPEND head "#include \"${h}\"\n")
  endforeach()
  string(APPEND head "\n")
  set(codes U8 -1 U16 -2 F32 -3 F64 -4)
  set(units "")
  foreach(T ${arg_TYPES})
    list(FIND codes ${T} at)
    if(at LESS 0)
      message(FATAL_ERROR "brisel_type_units(${name}): no type ${T}")
    endif()
    math(EXPR at "${at} + 1")
    list(GET codes ${at} D)
    set(text "${head}")
    foreach(line ${arg_LINES})
      string(CONFIGURE "${line}" expanded @ONLY)
      string(APPEND text "${expanded}\n")
    endforeach()
    # Written only when the text changes, so a configure run rebuilds nothing.
    set(unit ${PROJECT_BINARY_DIR}/families/${name}${T}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "${text}")
    list(APPEND units ${unit})
  endforeach()
  set(${out} ${units} PARENT_SCOPE)
endfunction()

function(brisel_add_library dir)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPS")
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir})
    message(FATAL_ERROR "brisel_add_library: no folder ${dir}")
  endif()
  foreach(dep ${arg_DEPS})
    if(NOT dep IN_LIST BRISEL_LIBRARIES)
      message(FATAL_ERROR "brisel_add_library(${dir}): ${dep} must be declared before it")
    endif()
  endforeach()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c
    ${PROJECT_SOURCE_DIR}/${dir}/*.h ${PROJECT_SOURCE_DIR}/${dir}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(has_code OFF)
  foreach(s ${srcs})
    if(s MATCHES "\\.(cpp|c)$")
      set(has_code ON)
    endif()
  endforeach()
  if(NOT has_code)
    message(FATAL_ERROR "brisel_add_library: no sources in ${dir}")
  endif()
  brisel_unity_sources(compiled ${dir} ${srcs})
  add_library(${dir} STATIC ${compiled})
  target_link_libraries(${dir} PUBLIC brisel_common ${arg_DEPS})
  get_property(pch GLOBAL PROPERTY BRISEL_PCH_OF_${dir})
  if(BRISEL_PCH AND pch)
    target_precompile_headers(${dir} REUSE_FROM ${pch})
    # A unit whose flags make the header unusable says so instead of parsing slowly.
    target_compile_options(${dir} PRIVATE -Winvalid-pch)
  endif()
  # A header added to the folder changes this list, which makes moc look again.
  list(FILTER srcs INCLUDE REGEX "\\.h$")
  set_property(TARGET ${dir} PROPERTY AUTOGEN_TARGET_DEPENDS ${srcs})
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/extra.cmake)
    include(${PROJECT_SOURCE_DIR}/${dir}/extra.cmake)
  endif()
  set(BRISEL_LIBRARIES ${BRISEL_LIBRARIES} ${dir} CACHE INTERNAL "")
endfunction()

# The libraries a folder's test suites link besides the folder's own.
function(brisel_test_uses folder)
  set(BRISEL_TEST_USES_${folder} ${ARGN} CACHE INTERNAL "")
endfunction()

function(brisel_add_executables)
  add_executable(brisel-engine ${PROJECT_SOURCE_DIR}/engine/main.cpp)
  target_link_libraries(brisel-engine PRIVATE engine)
  add_executable(brisel ${PROJECT_SOURCE_DIR}/master/main.cpp)
  target_link_libraries(brisel PRIVATE master)
endfunction()

# brisel_reuse_pch(<program> <target>): the program's units load the target's
# precompiled header (built with the same flags), except its moc unit: loading
# the header costs more than that nearly empty unit saves. -Winvalid-pch
# reports a unit whose flags make it fall back to parsing the text.
function(brisel_reuse_pch program from)
  target_precompile_headers(${program} REUSE_FROM ${from})
  target_compile_options(${program} PRIVATE -Winvalid-pch)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${program}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${program} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(brisel_test_target name dir label folder)
  # Further arguments go to brisel_suite_tests (PER_CASE).
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # The suites' headers are listed for moc, which does not see them beside
  # their sources when those are compiled in batches.
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  brisel_unity_sources(compiled ${name} ${srcs})
  add_executable(${name} ${compiled} ${headers})
  # The code under test is the libraries', built -O2; the suites' own units
  # (fixtures, tables, models) compile a third faster at -O1 than at -O2 and
  # a quarter faster again at -Og, and run about as fast, their time going
  # to the libraries, windows and waits. The programs whose models compute
  # every sample themselves ran half again as long at -Og (the pixel suite
  # 25 -> 38 CPU-s, the exhaustive retouch cases 72 -> 91): those keep -O1.
  if(name IN_LIST BRISEL_MODEL_SUITES)
    target_compile_options(${name} PRIVATE -O1)
  else()
    target_compile_options(${name} PRIVATE -Og)
  endif()
  if(folder IN_LIST BRISEL_LIBRARIES)
    target_link_libraries(${name} PRIVATE ${folder})
  endif()
  # The race suites call their own folder only: linking the suites' extra
  # libraries would make the ThreadSanitizer pass compile them too.
  if(NOT label STREQUAL "tsan")
    target_link_libraries(${name} PRIVATE ${BRISEL_TEST_USES_${folder}})
  endif()
  target_link_libraries(${name} PRIVATE brisel_testsupport GTest::gmock Qt5::Test)
  if(BRISEL_PCH)
    brisel_reuse_pch(${name} brisel_testsupport)
  endif()
  if(NOT EXISTS ${dir}/main.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest)
  endif()
  # Every test process goes through the display launcher, which gives it an
  # X display of its own when scripts/test.sh has started a pool of them
  # (and runs it unchanged otherwise). Listing the tests runs through it too.
  add_dependencies(${name} brisel-test-display)
  if(CMAKE_VERSION VERSION_LESS 3.29)
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/brisel-test-display)
  else()
    set_property(TARGET ${name} PROPERTY TEST_LAUNCHER ${PROJECT_BINARY_DIR}/brisel-test-display)
  endif()
  # Prefixed with the executable, so that "ctest -R test_<folder>" picks a
  # folder; one test per suite (cmake/SuiteTests.cmake).
  brisel_suite_tests(${name} PREFIX "${name}." ${ARGN} LABELS ${label}
    ENVIRONMENT "BRISEL_BUILD_DIR=${PROJECT_BINARY_DIR}" "BRISEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

function(brisel_add_tests)
  file(GLOB support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  add_library(brisel_testsupport STATIC ${support} ${PROJECT_SOURCE_DIR}/tests/support/TestSupport.h)
  find_package(X11 REQUIRED)
  target_link_libraries(brisel_testsupport PUBLIC brisel_common GTest::gtest Qt5::Test X11::X11)
  # Window-system input for the tests that drive a window as its user does.
  target_include_directories(brisel_testsupport PRIVATE ${Qt5Gui_PRIVATE_INCLUDE_DIRS})
  # As most suites (below), whose units load this target's precompiled
  # header (the rest load it at -O1, which the header allows).
  target_compile_options(brisel_testsupport PRIVATE -Og)
  # The tree's absolute paths reach one file only (the suites ask it through
  # sourcePath and buildPath), so a clone elsewhere still hits the compiler
  # cache for every other unit.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/TestSupport.cpp PROPERTIES COMPILE_DEFINITIONS
    "BRISEL_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\";BRISEL_BINARY_DIR=\"${PROJECT_BINARY_DIR}\"")
  # Every suite's sources start with GoogleTest and the toolkit's string
  # classes (through the libraries' headers): parsed once for all suites, the
  # suites reuse this target's precompiled header. The window, test and file
  # classes most suites use and the parameter files' property tree (a sixth
  # of a window suite's unit) are in it too: on a sample of the suites' units
  # a tenth less compile time, though the small pixel suites' units load the
  # larger header for nothing (half a second each); the whole of the toolkit's
  # widget module cost more to load than it saved. -Winvalid-pch reports a
  # suite whose flags make it fall back to parsing the text.
  if(BRISEL_PCH)
    target_precompile_headers(brisel_testsupport PRIVATE
      <gtest/gtest.h> <QByteArray> <QString> <QStringList> <QVariant>
      <QApplication> <QDir> <QFile> <QImage> <QPainter> <QSignalSpy> <QTest> <QTimer> <QWidget>
      <boost/property_tree/ptree.hpp>
      <algorithm> <atomic> <chrono> <cmath> <cstdint> <cstring> <functional> <limits> <map> <memory>
      <random> <string> <thread> <vector>)
    target_compile_options(brisel_testsupport PUBLIC -Winvalid-pch)
  endif()
  # Every test program roots each case's settings and user folders in a
  # folder of its own (a listener registered before main): linked as objects,
  # so that no program has to call it to get it.
  add_library(brisel_testisolation OBJECT ${PROJECT_SOURCE_DIR}/tests/support/isolation/TestIsolation.cpp)
  target_link_libraries(brisel_testisolation PUBLIC brisel_common GTest::gtest core)
  target_compile_options(brisel_testisolation PRIVATE -Og)
  target_link_libraries(brisel_testsupport INTERFACE $<TARGET_OBJECTS:brisel_testisolation> core)
  # The tests' display launcher (every test process starts through it).
  add_executable(brisel-test-display ${PROJECT_SOURCE_DIR}/tests/support/launcher/TestDisplayLauncher.cpp)
  set_target_properties(brisel-test-display PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  # Linked statically: loading and relocating the C++ runtime was most of
  # its own time.
  target_link_options(brisel-test-display PRIVATE -static)
  if(BRISEL_SANITIZE)
    target_compile_options(brisel-test-display PRIVATE -fno-sanitize=all)
    target_link_options(brisel-test-display PRIVATE -fno-sanitize=all)
  endif()
  # The ThreadSanitizer pass builds this target alone: the tsan suites and
  # the libraries they link, no other test, tool or benchmark.
  add_custom_target(brisel_tsan_tests)
  file(GLOB dirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/tests/*)
  foreach(d ${dirs})
    get_filename_component(n ${d} NAME)
    if(IS_DIRECTORY ${d} AND NOT n STREQUAL "support" AND NOT n STREQUAL "data")
      if(NOT BRISEL_SANITIZE)
        brisel_test_target(test_${n} ${d} "fast" ${n})
        brisel_test_target(test_${n}_slow ${d}/slow "slow" ${n})
        # Cases that wait out the link's time limits, a case per process:
        # scripts/test.sh runs them beside the others without taking a core.
        brisel_test_target(test_${n}_waits ${d}/waits "slow;waits" ${n} PER_CASE)
        # Suites that need an OpenCL runtime installed (and skip without one).
        brisel_test_target(test_${n}_pocl ${d}/pocl "pocl" ${n})
      endif()
      # The race suites only where a checker watches them: their cases run
      # again, with the same assertions, in the race-checking pass, and built
      # and run in the plain build as well they cost the test command about a
      # minute on two cores for nothing that pass does not see.
      if(BRISEL_SANITIZE)
        brisel_test_target(test_${n}_tsan ${d}/tsan "tsan" ${n})
        if(TARGET test_${n}_tsan)
          add_dependencies(brisel_tsan_tests test_${n}_tsan)
        endif()
      endif()
    endif()
  endforeach()
endfunction()

function(brisel_add_benchmarks)
  # The programs' main: the library's, with a CSV output that takes every
  # counter of every benchmark (bench/main/).
  add_library(brisel_bench_main STATIC ${PROJECT_SOURCE_DIR}/bench/main/BenchMain.cpp)
  target_link_libraries(brisel_bench_main PUBLIC benchmark::benchmark)
  set_target_properties(brisel_bench_main PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  foreach(s ${srcs})
    get_filename_component(n ${s} NAME_WE)
    add_executable(bench_${n} ${s})
    # Every library is offered; only what a program calls is linked in.
    target_link_libraries(bench_${n} PRIVATE ${BRISEL_LIBRARIES} brisel_bench_main)
    # moc has nothing to do for a program without classes of its own that
    # declare signals; its scan and empty unit cost more than a second each.
    file(STRINGS ${s} moc_needed REGEX "Q_OBJECT|Q_GADGET|^#include [<\"][^>\"]*\\.moc[>\"]")
    if(NOT moc_needed)
      set_target_properties(bench_${n} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    endif()
    # The widget libraries' header, built with the same flags: a benchmark
    # parses the toolkit's headers as those do (about 30 % of the benchmarks'
    # compile time).
    if(BRISEL_PCH AND TARGET brisel_qt_pch)
      brisel_reuse_pch(bench_${n} brisel_qt_pch)
    endif()
  endforeach()
endfunction()
