# The blend and kernel families: each is one header (its *Instances.h or its
# mode's header) and a line here. The build writes one unit per destination
# type of each (8-bit, 16-bit, float; cmake/Brisel.cmake's
# brisel_type_units), so every (family, destination type) is its own
# translation unit and the build spreads over cores; in each, @D@ stands for
# the destination's type code.
#
# brisel_family(<folder/Name> INCLUDES <header>... LINES <line>...)
set(BRISEL_FAMILY_UNITS "" CACHE INTERNAL "")
function(brisel_family name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;LINES")
  list(TRANSFORM arg_INCLUDES PREPEND processing/)
  brisel_type_units(units ${name} TYPES U8 U16 F32 INCLUDES ${arg_INCLUDES} LINES ${arg_LINES})
  set(BRISEL_FAMILY_UNITS ${BRISEL_FAMILY_UNITS} ${units} CACHE INTERNAL "")
endfunction()

# The separable and precomputed blend modes, on the frame of CombinerInstances.h.
foreach(mode ColorBurn ColorDodge Darken Lighten Multiply Screen)
  string(REGEX REPLACE "([a-z])([A-Z])" "\\1_\\2" macro ${mode})
  string(TOUPPER ${macro} macro)
  if(mode STREQUAL "Multiply")
    set(macro MULTIPLY_BLEND)
  endif()
  brisel_family(blend/${mode} INCLUDES blend/CombinerInstances.h blend/${mode}.h kernels/${mode}Kernel.h
    LINES "TAVRO_${macro}_INSTANCES(@D@)")
endforeach()
foreach(mode Difference Divide Exclusion HSL HardMix LinearBurn LinearLight Overlay PinLight PlusAb Plus SoftLight
             Subtract VividLight)
  string(REGEX REPLACE "([a-z])([A-Z])" "\\1_\\2" macro ${mode})
  string(TOUPPER ${macro} macro)
  brisel_family(blend/${mode} INCLUDES blend/CombinerInstances.h blend/${mode}.h LINES "TAVRO_${macro}_INSTANCES(@D@)")
endforeach()
# Hard light also has entries that skip the frame's dispatch.
brisel_family(blend/HardLight INCLUDES blend/CombinerInstances.h blend/HardLightEntries.h
  LINES "TAVRO_HARD_LIGHT_INSTANCES(@D@)" "TAVRO_KERNEL_EACH_ABM(TAVRO_HARD_LIGHT_ENTRIES, @D@)")
brisel_family(blend/NormalBlend INCLUDES blend/NormalBlendInstances.h LINES "TAVRO_NORMAL_BLEND_INSTANCES(@D@)")

# The compositing and lerp kernels of processing/kernels.
foreach(kernel BlendMasked BlendMaskedOpacity BlendUniform LerpMasked LerpMaskedOpacity LerpUniform)
  string(REGEX REPLACE "([a-z])([A-Z])" "\\1_\\2" macro ${kernel})
  string(TOUPPER ${macro} macro)
  brisel_family(kernels/${kernel} INCLUDES kernels/${kernel}Instances.h LINES "TAVRO_${macro}_INSTANCES(@D@)")
endforeach()

# The operations with per-type kernels.
brisel_family(ops/AlphaBlend INCLUDES ops/AlphaBlendInstances.h LINES "TAVRO_ALPHA_BLEND_INSTANCES(@D@)")
brisel_family(ops/Multiply INCLUDES ops/MultiplyInstances.h LINES "TAVRO_MUL_INSTANCES(@D@)")

target_sources(${dir} PRIVATE ${BRISEL_FAMILY_UNITS})
