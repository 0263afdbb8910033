# The CMYK built-in profile is compiled in from the CMYK output profile that
# Debian's libgs-common ships (the build depends on that package).
set(BRISEL_CMYK_PROFILE "/usr/share/color/icc/ghostscript/default_cmyk.icc" CACHE FILEPATH
    "CMYK output profile compiled in as :/profile/cmyk.icc")
if(EXISTS "${BRISEL_CMYK_PROFILE}")
  set(_cmm_qrc_dir "${PROJECT_BINARY_DIR}/generated/cmm")
  file(MAKE_DIRECTORY "${_cmm_qrc_dir}")
  configure_file("${BRISEL_CMYK_PROFILE}" "${_cmm_qrc_dir}/cmyk.icc" COPYONLY)
  file(WRITE "${_cmm_qrc_dir}/cmm_profiles.qrc.in"
    "<RCC>\n  <qresource prefix=\"/profile\">\n    <file>cmyk.icc</file>\n  </qresource>\n</RCC>\n")
  configure_file("${_cmm_qrc_dir}/cmm_profiles.qrc.in" "${_cmm_qrc_dir}/cmm_profiles.qrc" COPYONLY)
  target_sources(${dir} PRIVATE "${_cmm_qrc_dir}/cmm_profiles.qrc")
  target_compile_definitions(${dir} PRIVATE BRISEL_CMM_HAS_CMYK_RESOURCE)
else()
  message(WARNING "No CMYK profile at ${BRISEL_CMYK_PROFILE}: the CMYK built-in will be missing")
endif()

find_package(X11 REQUIRED)
target_link_libraries(${dir} PUBLIC X11::X11)

# The fuzz target for the profile reader (clang only).
include("${PROJECT_SOURCE_DIR}/fuzz/fuzz.cmake" OPTIONAL)

# Little CMS serves tests and benchmarks as an independent oracle; it is never
# linked into the colour engine itself. Their targets exist only after every
# library is made, hence the deferred call.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(LCMS2 QUIET IMPORTED_TARGET GLOBAL lcms2)
endif()
function(brisel_cmm_link_oracle)
  if(NOT TARGET PkgConfig::LCMS2)
    return()
  endif()
  foreach(t test_cmm test_cmm_slow bench_icc_load bench_lut_eval)
    if(TARGET ${t})
      target_link_libraries(${t} PRIVATE PkgConfig::LCMS2)
      target_compile_definitions(${t} PRIVATE BRISEL_HAVE_LCMS2)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL brisel_cmm_link_oracle)
