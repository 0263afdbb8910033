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
