# Compiles the GLSL shaders in render/shaders to SPIR-V and MSL at build time and turns each into
# headers that the renderer embeds: <base>_<stage>_spv.h (uint32_t[] <base>_<stage>_spv) and
# <base>_<stage>_msl.h (char[] <base>_<stage>_msl, entry point main0).
set(VEXMOR_SHADER_DIR ${CMAKE_BINARY_DIR}/shaders)
set(VEXMOR_SHADER_HEADERS "")
file(GLOB shader_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/render/shaders/*.vert ${CMAKE_SOURCE_DIR}/render/shaders/*.frag)
if(shader_sources)
  find_program(GLSLANG glslangValidator REQUIRED)
  find_program(SPIRV_CROSS spirv-cross REQUIRED)
  file(MAKE_DIRECTORY ${VEXMOR_SHADER_DIR})
  foreach(src ${shader_sources})
    get_filename_component(base ${src} NAME_WE)
    get_filename_component(ext ${src} EXT)
    string(SUBSTRING ${ext} 1 -1 stage)
    set(name ${base}_${stage})
    set(header ${VEXMOR_SHADER_DIR}/${name}_spv.h ${VEXMOR_SHADER_DIR}/${name}_msl.h)
    add_custom_command(OUTPUT ${header}
      COMMAND ${GLSLANG} -V --target-env vulkan1.0 --vn ${name}_spv -o ${VEXMOR_SHADER_DIR}/${name}_spv.h ${src}
      COMMAND ${GLSLANG} -V --target-env vulkan1.0 -o ${VEXMOR_SHADER_DIR}/${name}.spv ${src}
      COMMAND ${SPIRV_CROSS} --msl --output ${VEXMOR_SHADER_DIR}/${name}.metal ${VEXMOR_SHADER_DIR}/${name}.spv
      COMMAND ${CMAKE_COMMAND} -DIN=${VEXMOR_SHADER_DIR}/${name}.metal -DOUT=${VEXMOR_SHADER_DIR}/${name}_msl.h
              -DNAME=${name}_msl -P ${CMAKE_SOURCE_DIR}/cmake/EmbedText.cmake
      DEPENDS ${src} ${CMAKE_SOURCE_DIR}/cmake/EmbedText.cmake
      COMMENT "Compiling shader ${base}.${stage}")
    list(APPEND VEXMOR_SHADER_HEADERS ${header})
  endforeach()
endif()
