# One CTest test per GoogleTest suite of a test program: `<prefix><Suite>`,
# which runs the program with --gtest_filter=<Suite>.*.
#
# A test process pays its start-up for every test it runs alone: loading the
# toolkit and Mesa's software GL (relocating libLLVM), opening the display,
# the first window's GL context. For a window test that is about a second
# of wall time and 0.7 CPU-seconds, more than most cases take themselves, and
# the suites hold some 3300 cases. The cases of one suite share a fixture and
# run in one process; suites still run in processes of their own, in
# parallel, and a failing case is named in the test's output.
#
# Like gtest_discover_tests(... DISCOVERY_MODE PRE_TEST), the program lists
# its tests when ctest starts (so a build never runs a test program), through
# the target's CROSSCOMPILING_EMULATOR when it has one. No skip pattern is
# set: it would mark a suite skipped whatever its exit code, hiding a failing
# case beside a skipped one. A suite whose cases are all disabled is
# registered disabled.
#
# PER_CASE registers one test per case instead, `<prefix><Suite>.<Case>`: for
# cases that spend their time waiting out timers rather than computing, so
# that they can wait side by side.
#
# brisel_suite_tests(<target> PREFIX <prefix> [PER_CASE] [LABELS <label>...]
#                    [ENVIRONMENT <name>=<value>...])
function(brisel_suite_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PER_CASE" "PREFIX" "LABELS;ENVIRONMENT")
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites)
  set(tests_file ${base}_tests.cmake)
  set(include_file ${base}_include.cmake)
  get_property(launcher TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  if(NOT CMAKE_VERSION VERSION_LESS 3.29)
    get_property(test_launcher TARGET ${target} PROPERTY TEST_LAUNCHER)
    if(test_launcher)
      set(launcher ${test_launcher})
    endif()
  endif()
  string(CONCAT content
    "if(EXISTS \"$<TARGET_FILE:${target}>\")\n"
    "  if(NOT EXISTS \"${tests_file}\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include(\"${CMAKE_CURRENT_FUNCTION_LIST_FILE}\")\n"
    "    brisel_suite_tests_write(\n"
    "      EXECUTABLE [==[$<TARGET_FILE:${target}>]==]\n"
    "      LAUNCHER [==[${launcher}]==]\n"
    "      WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==]\n"
    "      PREFIX [==[${arg_PREFIX}]==]\n"
    "      PER_CASE [==[${arg_PER_CASE}]==]\n"
    "      LABELS [==[${arg_LABELS}]==]\n"
    "      ENVIRONMENT [==[${arg_ENVIRONMENT}]==]\n"
    "      OUT [==[${tests_file}]==])\n"
    "  endif()\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT ${include_file} CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Quotes one argument of a generated command.
function(brisel_suite_tests_quote out value)
  if(value MATCHES "[^-./:a-zA-Z0-9_=*]")
    set(${out} "[==[${value}]==]" PARENT_SCOPE)
  else()
    set(${out} "${value}" PARENT_SCOPE)
  endif()
endfunction()

# Run by ctest: lists the program's tests and writes one add_test per suite.
function(brisel_suite_tests_write)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "EXECUTABLE;WORKING_DIR;PREFIX;PER_CASE;OUT;LABELS;ENVIRONMENT" "LAUNCHER")
  execute_process(
    COMMAND ${arg_LAUNCHER} "${arg_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${arg_WORKING_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE output
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${arg_EXECUTABLE} failed (${result}):\n${output}")
  endif()
  # Suite lines start in the first column and end in "." (a typed suite's
  # line adds "  # TypeParam = ..."); its cases follow, indented.
  string(REPLACE ";" "," output "${output}")
  string(REPLACE "\n" ";" lines "${output}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
      set(suite ${CMAKE_MATCH_1})
      list(APPEND suites ${suite})
      set(enabled_${suite} OFF)
      set(cases_${suite} "")
    elseif(suite AND line MATCHES "^  ([A-Za-z0-9_/]+)")
      list(APPEND cases_${suite} ${CMAKE_MATCH_1})
      if(NOT suite MATCHES "^DISABLED_|/DISABLED_" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
        set(enabled_${suite} ON)
      endif()
    endif()
  endforeach()
  brisel_suite_tests_quote(exe "${arg_EXECUTABLE}")
  set(launcher "")
  foreach(a IN LISTS arg_LAUNCHER)
    brisel_suite_tests_quote(q "${a}")
    string(APPEND launcher "${q} ")
  endforeach()
  # One argument each, their items kept together by the quotes.
  set(props "")
  if(arg_LABELS)
    brisel_suite_tests_quote(q "${arg_LABELS}")
    string(APPEND props " LABELS ${q}")
  endif()
  if(arg_ENVIRONMENT)
    brisel_suite_tests_quote(q "${arg_ENVIRONMENT}")
    string(APPEND props " ENVIRONMENT ${q}")
  endif()
  brisel_suite_tests_quote(wd "${arg_WORKING_DIR}")
  set(script "")
  foreach(suite IN LISTS suites)
    if(arg_PER_CASE)
      foreach(case IN LISTS cases_${suite})
        set(name "${arg_PREFIX}${suite}.${case}")
        string(APPEND script "add_test(${name} ${launcher}${exe} --gtest_filter=${suite}.${case})\n")
        string(APPEND script "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${wd}${props})\n")
        if(suite MATCHES "^DISABLED_|/DISABLED_" OR case MATCHES "^DISABLED_")
          string(APPEND script "set_tests_properties(${name} PROPERTIES DISABLED TRUE)\n")
        endif()
      endforeach()
      continue()
    endif()
    set(name "${arg_PREFIX}${suite}")
    string(APPEND script "add_test(${name} ${launcher}${exe} --gtest_filter=${suite}.*)\n")
    string(APPEND script "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${wd}${props})\n")
    if(NOT enabled_${suite})
      string(APPEND script "set_tests_properties(${name} PROPERTIES DISABLED TRUE)\n")
    endif()
  endforeach()
  # Written beside and renamed over: another ctest listing the tests at the
  # same moment reads the old list or the new one, never half of one.
  string(RANDOM LENGTH 12 suffix)
  file(WRITE "${arg_OUT}.${suffix}" "${script}")
  file(RENAME "${arg_OUT}.${suffix}" "${arg_OUT}")
endfunction()
