# The browser build (emcmake cmake -DPRISMOLA_WEB=ON; scripts/web runs it):
# the same program compiled to WebAssembly with the software arithmetic, and
#   prismola_page - the page: index.html, prismola.js (ours), the glue and
#                   the .wasm, in <build>/web/, for any static web server;
#   prismola_node - the same wasm for node with the real standard streams,
#                   run through pipes as the native program is.
# GMP and MPFR for wasm32 come from scripts/web-deps.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "PRISMOLA_WEB needs emscripten: emcmake cmake -DPRISMOLA_WEB=ON")
endif()

set(prismola_web_dir ${PROJECT_SOURCE_DIR}/web)
set(prismola_page_dir ${CMAKE_BINARY_DIR}/web)

# Every room with C++ exceptions (the end of a run and every fault travel as
# one) and with our own 80-bit arithmetic: wasm has no x87.
set(PRISMOLA_WEB_EXCEPTIONS -fwasm-exceptions CACHE STRING "emcc's exception model for the web build")
foreach(room platform errors arithmetic support console screen app)
  target_compile_options(prismola_${room} PUBLIC ${PRISMOLA_WEB_EXCEPTIONS}
    "SHELL:-include ${prismola_web_dir}/compat/bit_cast.hpp"
    "SHELL:-include ${prismola_web_dir}/compat/from_chars.hpp")
endforeach()
target_compile_definitions(prismola_arithmetic PUBLIC PRISMOLA_FORCE_SOFTWARE_ARITHMETIC=1)
set(prismola_web_link_options -O2 -sALLOW_MEMORY_GROWTH=1 ${PRISMOLA_WEB_EXCEPTIONS})

add_executable(prismola_node ${PROJECT_SOURCE_DIR}/src/app/main.cpp 
  ${prismola_web_dir}/compat/sigaltstack.cpp ${prismola_web_dir}/compat/node_isatty.cpp)
target_link_libraries(prismola_node PRIVATE prismola_core)
target_link_options(prismola_node PRIVATE ${prismola_web_link_options}
  -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
  --pre-js ${prismola_web_dir}/node_environment.js)
set_target_properties(prismola_node PROPERTIES SUFFIX .js PRISMOLA_STATIC_MPFR ON
  LINK_DEPENDS ${prismola_web_dir}/node_environment.js)
