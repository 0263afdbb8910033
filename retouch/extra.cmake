# The test-only harness that runs the retouch stages on an image file.
add_executable(brisel-retouch-harness ${PROJECT_SOURCE_DIR}/tools/RetouchHarness.cpp)
target_link_libraries(brisel-retouch-harness PRIVATE retouch)

# The help pages the Help command opens, one per interface language, made
# from the tool and key tables and the compiled catalogues. The build writes
# them beside its programs (share/TAVRO/Brisel/Help, where Locations looks
# after the installation's own); an install puts them under the
# installation root. The checking builds run no program of theirs while
# building and leave them out.
if(NOT BRISEL_SANITIZE)
  add_executable(brisel-helppages ${PROJECT_SOURCE_DIR}/tools/HelpPages.cpp)
  target_link_libraries(brisel-helppages PRIVATE retouch)
  set(help_out ${PROJECT_BINARY_DIR}/share/TAVRO/Brisel/Help)
  set(help_pages ${help_out}/index.html)
  foreach(lang en de fr es it pt jp cn ru)
    list(APPEND help_pages ${help_out}/${lang}/index.html)
  endforeach()
  add_custom_command(OUTPUT ${help_pages}
    COMMAND brisel-helppages ${help_out}
    DEPENDS brisel-helppages
    COMMENT "Writing the help pages")
  add_custom_target(brisel_help ALL DEPENDS ${help_pages})
  install(DIRECTORY ${help_out}/ DESTINATION share/TAVRO/Brisel/Help)
endif()

# The retouch benchmark compares the guided filter with OpenCV's when its
# contrib modules are installed (optional; nothing else uses OpenCV).
function(brisel_retouch_bench_peer)
  if(NOT TARGET bench_RetouchBench)
    return()
  endif()
  find_path(BRISEL_OPENCV_INCLUDE opencv2/ximgproc/edge_filter.hpp PATH_SUFFIXES opencv4)
  find_library(BRISEL_OPENCV_CORE opencv_core)
  find_library(BRISEL_OPENCV_XIMGPROC opencv_ximgproc)
  if(BRISEL_OPENCV_INCLUDE AND BRISEL_OPENCV_CORE AND BRISEL_OPENCV_XIMGPROC)
    target_include_directories(bench_RetouchBench SYSTEM PRIVATE ${BRISEL_OPENCV_INCLUDE})
    target_link_libraries(bench_RetouchBench PRIVATE ${BRISEL_OPENCV_XIMGPROC} ${BRISEL_OPENCV_CORE})
    target_compile_definitions(bench_RetouchBench PRIVATE BRISEL_HAVE_OPENCV_XIMGPROC=1)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL brisel_retouch_bench_peer)

# The filter's forms: uic writes each one's class below generated/, in the
# folder of its form (generated/retouch/<room>/ui_<form>.h for
# retouch/<room>/<form>.ui), which every library and suite has on its include
# path (the filter embeds the panel's form, so its header reaches the suites
# and the engine).
find_package(Qt5 REQUIRED COMPONENTS Widgets)
set(forms ${PROJECT_SOURCE_DIR}/retouch/panel/BriselUI.ui ${PROJECT_SOURCE_DIR}/retouch/panel/TonePalette.ui
  ${PROJECT_SOURCE_DIR}/retouch/window/OptionsUI.ui)
foreach(ui_in ${forms})
  file(RELATIVE_PATH ui_rel ${PROJECT_SOURCE_DIR} ${ui_in})
  get_filename_component(ui_dir ${ui_rel} DIRECTORY)
  get_filename_component(form ${ui_in} NAME_WE)
  set(ui_out ${PROJECT_BINARY_DIR}/generated/${ui_dir}/ui_${form}.h)
  add_custom_command(OUTPUT ${ui_out}
    COMMAND Qt5::uic ${ui_in} -o ${ui_out}
    DEPENDS ${ui_in} Qt5::uic
    COMMENT "uic ${form}.ui")
  target_sources(retouch PRIVATE ${ui_in} ${ui_out})
endforeach()
set_source_files_properties(${forms} PROPERTIES HEADER_FILE_ONLY ON)
