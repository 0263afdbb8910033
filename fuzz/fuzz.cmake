# libFuzzer target for the ICC profile reader; needs clang. Built by
# scripts/fuzz.sh in its own build tree (with AddressSanitizer).
option(BRISEL_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(BRISEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BRISEL_FUZZ needs clang as the C++ compiler")
  endif()
  # Coverage feedback from the reader itself.
  target_compile_options(cmm PRIVATE -fsanitize=fuzzer-no-link)
  add_executable(fuzz_icc_profile "${PROJECT_SOURCE_DIR}/fuzz/IccProfileFuzz.cpp")
  target_link_libraries(fuzz_icc_profile PRIVATE cmm)
  target_compile_options(fuzz_icc_profile PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_icc_profile PRIVATE -fsanitize=fuzzer)
endif()
