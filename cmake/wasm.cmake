# The converter compiled for wasm32-wasi as a reactor (a module with no
# main) that exports the functions src/embed.h declares and imports
# nothing: ${AUT2DOT_WASM}, built by the target aut2dot_wasm, for the viewer
# page and whatever else embeds the converter.
find_program(AUT2DOT_WASM_CXX NAMES clang++ clang++-14)
# The wasm32 C++ headers, named before clang's own search path, which finds
# the host's libc++ first where that is installed too.
find_path(AUT2DOT_WASM_LIBCXX_INCLUDE __config
  PATHS /usr/include/wasm32-wasi/c++/v1 /usr/share/wasi-sysroot/include/c++/v1
  NO_DEFAULT_PATH
  DOC "libc++'s headers for wasm32-wasi")
foreach(need AUT2DOT_WASM_CXX AUT2DOT_WASM_LIBCXX_INCLUDE)
  if(NOT ${need})
    message(FATAL_ERROR "The WebAssembly converter needs ${need}, which was not found: install what README.md "
      "lists for the viewer, set ${need}, or configure with -DAUT2DOT_VIEWER=OFF.")
  endif()
endforeach()

# The exports: every aut2dot_ function embed.h declares, read from it.
set(embed_header ${PROJECT_SOURCE_DIR}/src/embed.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${embed_header})
file(STRINGS ${embed_header} declarations REGEX "^[A-Za-z].*[ *]aut2dot_[a-z_]+\\(")
set(exports)
foreach(declaration IN LISTS declarations)
  string(REGEX MATCH "aut2dot_[a-z_]+" name "${declaration}")
  list(APPEND exports -Wl,--export=${name})
endforeach()
if(NOT exports)
  message(FATAL_ERROR "No aut2dot_ function found in ${embed_header} to export.")
endif()

set(AUT2DOT_WASM ${CMAKE_BINARY_DIR}/wasm/aut2dot.wasm)
set(sources ${AUT2DOT_CONVERTER_SOURCES} ${PROJECT_SOURCE_DIR}/src/embed.cpp)
file(GLOB headers ${PROJECT_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${AUT2DOT_WASM}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/wasm
  COMMAND ${AUT2DOT_WASM_CXX} --target=wasm32-wasi -std=c++20 -O2 ${AUT2DOT_TOOL_OPTIONS}
          -nostdinc++ -isystem ${AUT2DOT_WASM_LIBCXX_INCLUDE} ${AUT2DOT_WARNINGS}
          -I${PROJECT_SOURCE_DIR}/src -mexec-model=reactor -Wl,--strip-all ${exports}
          ${sources} -o ${AUT2DOT_WASM}
  DEPENDS ${sources} ${headers}
  COMMENT "Compiling the converter to WebAssembly"
  VERBATIM)
add_custom_target(aut2dot_wasm DEPENDS ${AUT2DOT_WASM})
