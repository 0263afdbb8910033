# libFuzzer targets, one per input that comes from outside; needs clang.
# Built by scripts/fuzz.sh in its own build tree (with AddressSanitizer and
# UndefinedBehaviorSanitizer). Included once every library exists.
option(BRISEL_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(BRISEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BRISEL_FUZZ needs clang as the C++ compiler")
  endif()
  # Coverage feedback from the readers themselves. Every library and the
  # shared precompiled header get the same flag: clang refuses a header
  # built with other sanitizer options.
  foreach(lib ${BRISEL_LIBRARIES} brisel_qt_pch)
    if(TARGET ${lib})
      target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endforeach()

  # fuzz_<name> from fuzz/<Source>.cpp, linked with the libraries it calls
  # (each brings the libraries it uses).
  function(brisel_add_fuzzer name source)
    add_executable(fuzz_${name} "${PROJECT_SOURCE_DIR}/fuzz/${source}")
    target_link_libraries(fuzz_${name} PRIVATE ${ARGN} brisel_common)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  endfunction()

  brisel_add_fuzzer(icc_profile IccProfileFuzz.cpp cmm)
  brisel_add_fuzzer(info_params InfoParamsFuzz.cpp presets core)
  # The run request's reader is one unit of the engine; compiled here alone,
  # it spares the fuzz build the whole engine and the libraries under it.
  brisel_add_fuzzer(run_request RunRequestFuzz.cpp TVB presets core)
  target_sources(fuzz_run_request PRIVATE "${PROJECT_SOURCE_DIR}/engine/RunPayload.cpp")
  brisel_add_fuzzer(preset_list PresetListFuzz.cpp presets)
  brisel_add_fuzzer(preset_string PresetStringFuzz.cpp presets)
  brisel_add_fuzzer(image_file ImageFileFuzz.cpp master)
  brisel_add_fuzzer(channel_request ChannelRequestFuzz.cpp master)
  brisel_add_fuzzer(palette PaletteFuzz.cpp style)
endif()
