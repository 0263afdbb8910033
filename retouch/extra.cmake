# The test-only harness that runs the retouch stages on an image file.
add_executable(brisel-retouch-harness ${PROJECT_SOURCE_DIR}/tools/RetouchHarness.cpp)
target_link_libraries(brisel-retouch-harness PRIVATE retouch)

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

# The filter's forms: uic writes their classes below generated/retouch/, which
# every library and suite has on its include path (the filter embeds the
# panel's form, so its header reaches the suites and the engine).
find_package(Qt5 REQUIRED COMPONENTS Widgets)
foreach(form BriselUI TonePalette OptionsUI)
  set(ui_in ${PROJECT_SOURCE_DIR}/retouch/${form}.ui)
  set(ui_out ${PROJECT_BINARY_DIR}/generated/retouch/ui_${form}.h)
  add_custom_command(OUTPUT ${ui_out}
    COMMAND Qt5::uic ${ui_in} -o ${ui_out}
    DEPENDS ${ui_in} Qt5::uic
    COMMENT "uic ${form}.ui")
  target_sources(retouch PRIVATE ${ui_in} ${ui_out})
endforeach()
set_source_files_properties(${PROJECT_SOURCE_DIR}/retouch/BriselUI.ui ${PROJECT_SOURCE_DIR}/retouch/TonePalette.ui
  ${PROJECT_SOURCE_DIR}/retouch/OptionsUI.ui PROPERTIES HEADER_FILE_ONLY ON)

# The product window's own English texts (its hints and start text), compiled
# by lrelease and bundled as ":/retouch/translations/<catalogue>.qm"; the
# window loads them (PluginUITexts).
find_package(Qt5 REQUIRED COMPONENTS LinguistTools)
set(window_ts_dir ${PROJECT_SOURCE_DIR}/retouch/translations)
set(window_qm_dir ${PROJECT_BINARY_DIR}/generated/retouch/translations)
file(MAKE_DIRECTORY ${window_qm_dir})
file(GLOB window_ts CONFIGURE_DEPENDS ${window_ts_dir}/*.ts)
set(window_qm "")
set(window_qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/retouch/translations\">\n")
foreach(ts ${window_ts})
  get_filename_component(name ${ts} NAME_WE)
  add_custom_command(OUTPUT ${window_qm_dir}/${name}.qm
    COMMAND Qt5::lrelease -silent ${ts} -qm ${window_qm_dir}/${name}.qm
    DEPENDS ${ts})
  list(APPEND window_qm ${window_qm_dir}/${name}.qm)
  string(APPEND window_qrc "    <file alias=\"${name}.qm\">${name}.qm</file>\n")
endforeach()
string(APPEND window_qrc "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${window_qm_dir}/retouch_texts.qrc CONTENT "${window_qrc}" @ONLY)
add_custom_command(OUTPUT ${window_qm_dir}/qrc_retouch_texts.cpp
  COMMAND Qt5::rcc --name retouch_texts -o ${window_qm_dir}/qrc_retouch_texts.cpp ${window_qm_dir}/retouch_texts.qrc
  DEPENDS ${window_qm_dir}/retouch_texts.qrc ${window_qm})
set_source_files_properties(${window_qm_dir}/qrc_retouch_texts.cpp PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
target_sources(retouch PRIVATE ${window_qm_dir}/qrc_retouch_texts.cpp)
