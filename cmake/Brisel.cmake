# Build conventions shared by every folder.
#
# Libraries: every *.cpp below a top-level folder (except files named main.cpp)
# goes into one static library named after the folder. The libraries link each
# other freely, so executables link them all as one rescanned group.
#
# Tests: tests/<folder>/*.cpp -> test_<folder>; tests/<folder>/slow/*.cpp ->
# test_<folder>_slow (label "slow"); tests/<folder>/tsan/*.cpp ->
# test_<folder>_tsan (label "tsan", meant for the ThreadSanitizer build).
# A folder's main.cpp, when present, replaces gtest_main.

add_library(brisel_common INTERFACE)
target_include_directories(brisel_common INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(brisel_common INTERFACE
  Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Concurrent Qt5::Svg Boost::boost Threads::Threads ${CMAKE_DL_LIBS})

set(BRISEL_LIBRARIES "" CACHE INTERNAL "")

function(brisel_add_library dir)
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir})
    return()
  endif()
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
    return()
  endif()
  add_library(${dir} STATIC ${srcs})
  target_link_libraries(${dir} PUBLIC brisel_common)
  # A header added to the folder changes this list, which makes moc look again.
  list(FILTER srcs INCLUDE REGEX "\\.h$")
  set_property(TARGET ${dir} PROPERTY AUTOGEN_TARGET_DEPENDS ${srcs})
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/extra.cmake)
    include(${PROJECT_SOURCE_DIR}/${dir}/extra.cmake)
  endif()
  set(BRISEL_LIBRARIES ${BRISEL_LIBRARIES} ${dir} CACHE INTERNAL "")
endfunction()

function(brisel_link_all target)
  if(BRISEL_LIBRARIES)
    list(JOIN BRISEL_LIBRARIES "," libs)
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${libs}>")
  endif()
  target_link_libraries(${target} PRIVATE brisel_common)
endfunction()

function(brisel_add_executables)
  if(EXISTS ${PROJECT_SOURCE_DIR}/engine/main.cpp)
    add_executable(brisel-engine ${PROJECT_SOURCE_DIR}/engine/main.cpp)
    brisel_link_all(brisel-engine)
  endif()
  if(EXISTS ${PROJECT_SOURCE_DIR}/master/main.cpp)
    add_executable(brisel ${PROJECT_SOURCE_DIR}/master/main.cpp)
    brisel_link_all(brisel)
  endif()
endfunction()

function(brisel_test_target name dir label)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  brisel_link_all(${name})
  target_link_libraries(${name} PRIVATE brisel_testsupport GTest::gmock Qt5::Test)
  if(NOT EXISTS ${dir}/main.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest)
  endif()
  set(props LABELS "${label}")
  # Prefixed with the executable, so that "ctest -R test_<folder>" picks a folder.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${name}."
    PROPERTIES ${props} ENVIRONMENT "BRISEL_BUILD_DIR=${PROJECT_BINARY_DIR};BRISEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

function(brisel_add_tests)
  file(GLOB support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  add_library(brisel_testsupport STATIC ${support} ${PROJECT_SOURCE_DIR}/tests/support/TestSupport.h)
  target_link_libraries(brisel_testsupport PUBLIC brisel_common GTest::gtest)
  target_compile_definitions(brisel_testsupport PUBLIC
    BRISEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BRISEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  file(GLOB dirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/tests/*)
  foreach(d ${dirs})
    get_filename_component(n ${d} NAME)
    if(IS_DIRECTORY ${d} AND NOT n STREQUAL "support" AND NOT n STREQUAL "data")
      if(NOT BRISEL_SANITIZE)
        brisel_test_target(test_${n} ${d} "fast")
        brisel_test_target(test_${n}_slow ${d}/slow "slow")
      endif()
      brisel_test_target(test_${n}_tsan ${d}/tsan "tsan")
    endif()
  endforeach()
endfunction()

function(brisel_add_benchmarks)
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  foreach(s ${srcs})
    get_filename_component(n ${s} NAME_WE)
    add_executable(bench_${n} ${s})
    brisel_link_all(bench_${n})
    target_link_libraries(bench_${n} PRIVATE benchmark::benchmark_main)
  endforeach()
endfunction()
