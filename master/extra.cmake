find_package(TIFF REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
# The PNG writer deflates its rows itself, in pieces on several threads, with
# libdeflate; zlib joins the pieces' Adler-32 sums and reads what it wrote.
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET GLOBAL libdeflate)
target_link_libraries(${dir} PUBLIC TIFF::TIFF PNG::PNG JPEG::JPEG ZLIB::ZLIB PkgConfig::LIBDEFLATE)

# Makes the large images the batch benchmark (scripts/bench-batch.sh) runs on.
add_executable(brisel-bench-image ${PROJECT_SOURCE_DIR}/tools/MakeBenchImage.cpp)
target_link_libraries(brisel-bench-image PRIVATE master)
