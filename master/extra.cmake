find_package(TIFF REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
# The PNG writer deflates its rows itself, in pieces on several threads.
find_package(ZLIB REQUIRED)
target_link_libraries(${dir} PUBLIC TIFF::TIFF PNG::PNG JPEG::JPEG ZLIB::ZLIB isal deflate)

# Makes the large images the batch benchmark (scripts/bench-batch.sh) runs on.
add_executable(brisel-bench-image ${PROJECT_SOURCE_DIR}/tools/MakeBenchImage.cpp)
target_link_libraries(brisel-bench-image PRIVATE master)
