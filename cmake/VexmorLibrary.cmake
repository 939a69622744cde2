# vexmor_library(NAME [SOURCES_UNDER DIR]) makes the static library NAME of every .cpp and .h under the
# calling folder (subfolders included), leaving out the folder's main.cpp, which is a program's own
# entry point. Targets include paths from the project root ("game/world.h"), so every library
# exposes the root as its public include directory.
#
# A folder's CMakeLists.txt names what its library links, PRIVATE where its headers do not expose
# the dependency, so each library pulls in only what it uses.
function(vexmor_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  if(VEXMOR_FUZZ)
    # Coverage feedback for the fuzz targets comes from the library code they exercise; the link
    # option brings the coverage hooks' default runtime to every other program using the library.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    target_link_options(${name} INTERFACE -fsanitize=fuzzer-no-link)
  endif()
endfunction()
