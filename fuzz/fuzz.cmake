# libFuzzer targets, one per input that comes from outside; needs clang.
# Built by scripts/fuzz.sh in its own build tree (with AddressSanitizer and
# UndefinedBehaviorSanitizer). Included once every library exists.
option(BRISEL_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(BRISEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BRISEL_FUZZ needs clang as the C++ compiler")
  endif()
  # Coverage feedback from the readers themselves. Every library and the
  # shared precompiled headers get the same flag: clang refuses a header
  # built with other sanitizer options.
  foreach(lib ${BRISEL_LIBRARIES} ${BRISEL_PCH_TARGETS})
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

  # The readers are a few units of libraries whose other units bring the
  # widget, drawing and processing libraries: compiled here alone, they spare
  # the fuzz build everything above them. The preset records, their text
  # form and the built-in list; the launcher's image files and band requests.
  set(preset_readers BriselOptionLibrary BriselParams BuiltInPresets OptionLibrary ParamTree Preset
      PresetListReader PresetListWriter PresetsLog)
  list(TRANSFORM preset_readers PREPEND "${PROJECT_SOURCE_DIR}/presets/")
  list(TRANSFORM preset_readers APPEND ".cpp")
  add_library(brisel_fuzz_presets OBJECT ${preset_readers})
  target_link_libraries(brisel_fuzz_presets PUBLIC brisel_common core resources)
  target_compile_options(brisel_fuzz_presets PRIVATE -fsanitize=fuzzer-no-link)
  set(host_readers HostBandRequest HostImage ImageFile JpegCoding LzwDecoder LzwEncoder OutputFile PlaneBuffer
      OrderedJobs ParallelDeflate PngChunks PngFile PngReader PngRowFilters StopSignals TiffCoders TiffCompression
      TiffFile TiffPages TiffSamples TiffSubDirectories Exif ExifBlock ExtendedXmp CarriedMetadata ShrunkImage
      ReadHold ProfileCheck PngColourProfile)
  list(TRANSFORM host_readers PREPEND "${PROJECT_SOURCE_DIR}/master/")
  list(TRANSFORM host_readers APPEND ".cpp")
  add_library(brisel_fuzz_host OBJECT ${host_readers})
  target_link_libraries(brisel_fuzz_host PUBLIC brisel_common brisel_fuzz_presets TVB cmm core TIFF::TIFF PNG::PNG
                                               JPEG::JPEG ZLIB::ZLIB PkgConfig::LIBDEFLATE)
  target_compile_options(brisel_fuzz_host PRIVATE -fsanitize=fuzzer-no-link)

  brisel_add_fuzzer(icc_profile IccProfileFuzz.cpp cmm)
  brisel_add_fuzzer(info_params InfoParamsFuzz.cpp brisel_fuzz_presets core)
  brisel_add_fuzzer(run_request RunRequestFuzz.cpp TVB brisel_fuzz_presets core)
  target_sources(fuzz_run_request PRIVATE "${PROJECT_SOURCE_DIR}/engine/RunPayload.cpp")
  brisel_add_fuzzer(preset_list PresetListFuzz.cpp brisel_fuzz_presets)
  brisel_add_fuzzer(preset_string PresetStringFuzz.cpp brisel_fuzz_presets)
  # The settings file's text alone, without the store around it.
  brisel_add_fuzzer(settings_ini SettingsIniFuzz.cpp core)
  target_sources(fuzz_settings_ini PRIVATE "${PROJECT_SOURCE_DIR}/engine/SettingsIni.cpp")
  brisel_add_fuzzer(image_file ImageFileFuzz.cpp brisel_fuzz_host)
  brisel_add_fuzzer(channel_request ChannelRequestFuzz.cpp brisel_fuzz_host)
  # The palette files' readers alone, without the styles that use them.
  brisel_add_fuzzer(palette PaletteFuzz.cpp core)
  target_sources(fuzz_palette PRIVATE "${PROJECT_SOURCE_DIR}/style/StylePalette.cpp"
                 "${PROJECT_SOURCE_DIR}/style/ExtendedRole.cpp")
  # Both ends of the link's block stream: the engine's channel exchange and
  # the launcher's service of a run, each over the real broker.
  brisel_add_fuzzer(block_stream BlockStreamFuzz.cpp brisel_fuzz_host storage TVB core)
  target_sources(fuzz_block_stream PRIVATE "${PROJECT_SOURCE_DIR}/engine/HostExchange.cpp"
                 "${PROJECT_SOURCE_DIR}/engine/DocumentProfile.cpp" "${PROJECT_SOURCE_DIR}/engine/RunNotes.cpp"
                 "${PROJECT_SOURCE_DIR}/master/HostSession.cpp")
endif()
