find_package(TIFF REQUIRED)
target_link_libraries(${dir} PUBLIC TIFF::TIFF)
