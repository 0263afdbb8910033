find_package(TIFF REQUIRED)
find_package(PNG REQUIRED)
target_link_libraries(${dir} PUBLIC TIFF::TIFF PNG::PNG)
