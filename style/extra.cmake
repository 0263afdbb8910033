# The style resources ("tavrostyles"): palettes, skins, icons and cursors,
# written by brisel_stylerender from our own templates under
# style/resources, then compiled in as two bundles: the first with what every
# style reads at once, the second with the tool, top-bar, split-mode and
# component pictures. TavroStyle's constructor registers both (static
# libraries drop resource initialisers nobody references).

set(style_src ${PROJECT_SOURCE_DIR}/style/resources)
set(style_gen ${PROJECT_BINARY_DIR}/generated/style)
file(MAKE_DIRECTORY ${style_gen})

add_executable(brisel_stylerender ${PROJECT_SOURCE_DIR}/style/stylerender/main.cpp)
target_include_directories(brisel_stylerender PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(brisel_stylerender PRIVATE Qt5::Gui Qt5::Svg)
if(BRISEL_SANITIZE)
  target_compile_options(brisel_stylerender PRIVATE -fno-sanitize=all)
  target_link_options(brisel_stylerender PRIVATE -fno-sanitize=all)
endif()

file(GLOB_RECURSE style_inputs CONFIGURE_DEPENDS ${style_src}/*)
add_custom_command(OUTPUT ${style_gen}/tavrostyles.qrc ${style_gen}/tavrostyles_more.qrc
  COMMAND brisel_stylerender ${style_src} ${style_gen}
  DEPENDS brisel_stylerender ${style_inputs} ${PROJECT_SOURCE_DIR}/style/StyleResourceSizes.h
  COMMENT "Writing the style resources")
add_custom_command(OUTPUT ${style_gen}/qrc_tavrostyles.cpp
  COMMAND Qt5::rcc --name tavrostyles -o ${style_gen}/qrc_tavrostyles.cpp ${style_gen}/tavrostyles.qrc
  DEPENDS ${style_gen}/tavrostyles.qrc)
add_custom_command(OUTPUT ${style_gen}/qrc_tavrostyles_more.cpp
  COMMAND Qt5::rcc --name tavrostyles_more -o ${style_gen}/qrc_tavrostyles_more.cpp ${style_gen}/tavrostyles_more.qrc
  DEPENDS ${style_gen}/tavrostyles_more.qrc)
set_source_files_properties(${style_gen}/qrc_tavrostyles.cpp ${style_gen}/qrc_tavrostyles_more.cpp
  PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
target_sources(${dir} PRIVATE ${style_gen}/qrc_tavrostyles.cpp ${style_gen}/qrc_tavrostyles_more.cpp)
