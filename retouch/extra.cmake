# The test-only harness that runs the retouch stages on an image file. It is
# linked once every library exists, since it needs the presets' reader.
add_executable(brisel-retouch-harness ${PROJECT_SOURCE_DIR}/tools/RetouchHarness.cpp)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL brisel_link_all brisel-retouch-harness)
