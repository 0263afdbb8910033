find_package(TIFF REQUIRED)
find_package(PNG REQUIRED)
target_link_libraries(${dir} PUBLIC TIFF::TIFF PNG::PNG)

# Makes the large images the batch benchmark (scripts/bench-batch.sh) runs on.
add_executable(brisel-bench-image ${PROJECT_SOURCE_DIR}/tools/MakeBenchImage.cpp)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL brisel_link_all brisel-bench-image)
