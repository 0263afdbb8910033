# The view draws through OpenGL 1.x over GLX on the X11 connection that Qt's
# platform native interface hands over.
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(X11 REQUIRED)
target_link_libraries(${dir} PUBLIC OpenGL::GL OpenGL::GLX X11::X11)

# Little CMS is the benchmarks' yardstick for the monitor transform of tiles;
# it is never linked into the view itself.
function(brisel_gpu_link_oracle)
  if(TARGET bench_GPUTextureBench AND TARGET PkgConfig::LCMS2)
    target_link_libraries(bench_GPUTextureBench PRIVATE PkgConfig::LCMS2)
    target_compile_definitions(bench_GPUTextureBench PRIVATE BRISEL_HAVE_LCMS2)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL brisel_gpu_link_oracle)

# OpenCV's contour finder is the selection-tracing benchmark's yardstick when
# it is installed; never linked into the view.
function(brisel_gpu_link_opencv)
  if(NOT TARGET bench_ViewportBench)
    return()
  endif()
  find_path(BRISEL_OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4)
  find_library(BRISEL_OPENCV_IMGPROC opencv_imgproc)
  find_library(BRISEL_OPENCV_CORE opencv_core)
  if(BRISEL_OPENCV_INCLUDE AND BRISEL_OPENCV_IMGPROC AND BRISEL_OPENCV_CORE)
    target_include_directories(bench_ViewportBench SYSTEM PRIVATE ${BRISEL_OPENCV_INCLUDE})
    target_link_libraries(bench_ViewportBench PRIVATE ${BRISEL_OPENCV_IMGPROC} ${BRISEL_OPENCV_CORE})
    target_compile_definitions(bench_ViewportBench PRIVATE BRISEL_HAVE_OPENCV)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL brisel_gpu_link_opencv)
