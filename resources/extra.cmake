# Resources made at build time and compiled into this library:
#  - "common": the application icons, rendered from icons/brisel.svg at every
#    size under ":/appicon/Resources";
#  - "translations": the catalogues compiled by lrelease from translations/*.ts
#    and the list of selectable languages, under ":/translate/Translations".
# Both are registered by resources/CommonResources.cpp.

find_package(Qt5 REQUIRED COMPONENTS LinguistTools)

set(res_src ${PROJECT_SOURCE_DIR}/resources)
set(res_gen ${PROJECT_BINARY_DIR}/generated/resources)
file(MAKE_DIRECTORY ${res_gen}/icons ${res_gen}/translations)

# Icons.
add_executable(brisel_iconrender ${res_src}/iconrender/main.cpp)
target_link_libraries(brisel_iconrender PRIVATE Qt5::Gui Qt5::Svg)
# A build tool, run while building: a sanitizer's reports about the toolkit's
# own painting threads would only stop the build.
if(BRISEL_SANITIZE)
  target_compile_options(brisel_iconrender PRIVATE -fno-sanitize=all)
  target_link_options(brisel_iconrender PRIVATE -fno-sanitize=all)
endif()

set(icon_sizes 16 24 32 48 64 96 128 256 512)
set(icon_files "")
set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/appicon/Resources\">\n")
foreach(size ${icon_sizes})
  set(name Brisel_${size}x${size}.png)
  list(APPEND icon_files ${res_gen}/icons/${name})
  string(APPEND qrc "    <file alias=\"${name}\">icons/${name}</file>\n")
endforeach()
string(APPEND qrc "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${res_gen}/common.qrc CONTENT "${qrc}" @ONLY)

add_custom_command(OUTPUT ${icon_files}
  COMMAND brisel_iconrender ${res_src}/icons/brisel.svg ${res_gen}/icons Brisel ${icon_sizes}
  DEPENDS brisel_iconrender ${res_src}/icons/brisel.svg
  COMMENT "Rendering the application icons")

# Translations. The catalogues are checked first (every language holds
# every English message, finished), then compiled; the toolkit's own
# catalogues (standard dialogs and buttons) come from the system's Qt
# translations as "qt_<code>.qm".
set(languages en de fr es it pt jp cn ru)
add_executable(brisel_tscheck ${res_src}/tscheck/main.cpp)
target_link_libraries(brisel_tscheck PRIVATE Qt5::Core)
if(BRISEL_SANITIZE)
  target_compile_options(brisel_tscheck PRIVATE -fno-sanitize=all)
  target_link_options(brisel_tscheck PRIVATE -fno-sanitize=all)
endif()

get_target_property(qt_qmake Qt5::qmake IMPORTED_LOCATION)
execute_process(COMMAND ${qt_qmake} -query QT_INSTALL_TRANSLATIONS
  OUTPUT_VARIABLE qt_translations_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
# The system names a few languages differently from the product's codes;
# Portuguese exists only in its Brazilian form.
set(qt_code_en en)
set(qt_code_de de)
set(qt_code_fr fr)
set(qt_code_es es)
set(qt_code_it it)
set(qt_code_pt pt_BR)
set(qt_code_jp ja)
set(qt_code_cn zh_CN)
set(qt_code_ru ru)

set(qm_files "")
set(ts_checked ${res_gen}/translations/checked.stamp)
set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/translate/Translations\">\n")
string(APPEND qrc "    <file alias=\"lang.txt\">${res_src}/translations/lang.txt</file>\n")
foreach(catalog tavrolib brisel)
  set(others "")
  foreach(lang ${languages})
    if(NOT lang STREQUAL "en")
      list(APPEND others ${res_src}/translations/${catalog}_${lang}.ts)
    endif()
  endforeach()
  set(stamp ${res_gen}/translations/${catalog}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND brisel_tscheck ${stamp} ${res_src}/translations/${catalog}_en.ts ${others}
    DEPENDS brisel_tscheck ${res_src}/translations/${catalog}_en.ts ${others}
    COMMENT "Checking the ${catalog} translation catalogues")
  foreach(lang ${languages})
    set(name ${catalog}_${lang})
    add_custom_command(OUTPUT ${res_gen}/translations/${name}.qm
      COMMAND Qt5::lrelease -silent ${res_src}/translations/${name}.ts -qm ${res_gen}/translations/${name}.qm
      DEPENDS ${res_src}/translations/${name}.ts ${stamp})
    list(APPEND qm_files ${res_gen}/translations/${name}.qm)
    string(APPEND qrc "    <file alias=\"${name}.qm\">translations/${name}.qm</file>\n")
  endforeach()
endforeach()
foreach(lang ${languages})
  set(qt_qm ${qt_translations_dir}/qtbase_${qt_code_${lang}}.qm)
  if(NOT EXISTS ${qt_qm})
    message(FATAL_ERROR "${qt_qm} is missing: install the system's Qt translations (scripts/install-deps.sh)")
  endif()
  list(APPEND qm_files ${qt_qm})
  string(APPEND qrc "    <file alias=\"qt_${lang}.qm\">${qt_qm}</file>\n")
endforeach()
string(APPEND qrc "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${res_gen}/translations.qrc CONTENT "${qrc}" @ONLY)

# rcc by hand: the inputs are generated, which the automatic resource
# compiler does not wait for.
foreach(bundle common translations)
  if(bundle STREQUAL "common")
    set(inputs ${icon_files})
  else()
    set(inputs ${qm_files} ${res_src}/translations/lang.txt)
  endif()
  add_custom_command(OUTPUT ${res_gen}/qrc_${bundle}.cpp
    COMMAND Qt5::rcc --name ${bundle} -o ${res_gen}/qrc_${bundle}.cpp ${res_gen}/${bundle}.qrc
    DEPENDS ${res_gen}/${bundle}.qrc ${inputs})
  set_source_files_properties(${res_gen}/qrc_${bundle}.cpp PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
  target_sources(${dir} PRIVATE ${res_gen}/qrc_${bundle}.cpp)
endforeach()
