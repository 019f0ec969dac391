# The browser build (emcmake cmake -DPRISMOLA_WEB=ON; scripts/web runs it):
# the same program compiled to WebAssembly with the software arithmetic, and
#   prismola_page - the page: index.html, our JavaScript modules, the glue
#                   and the .wasm, the manifest, the icon and the service
#                   worker, in <build>/web/, for any static web server;
#                   and the same page as one file, <build>/prismola.html,
#                   that opens from the disk;
#   prismola_node - the same wasm for node with the real standard streams,
#                   run through pipes as the native program is.
# GMP and MPFR for wasm32 come from scripts/web-deps.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "PRISMOLA_WEB needs emscripten: emcmake cmake -DPRISMOLA_WEB=ON")
endif()

# emcc's optimiser of the JavaScript it writes needs acorn, which Debian's
# node-acorn puts in node's shared folder.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")

# The terminal program itself is not part of this build.
set_target_properties(prismola PROPERTIES EXCLUDE_FROM_ALL ON)

set(prismola_web_dir ${PROJECT_SOURCE_DIR}/web)
set(prismola_page_dir ${CMAKE_BINARY_DIR}/web)

# Every room with C++ exceptions (the end of a run and every fault travel as
# one) and with our own 80-bit arithmetic: wasm has no x87. The exceptions
# are emscripten's JavaScript ones: the waits of the page need Asyncify,
# which cannot instrument wasm's own exception handling (emscripten 3.1.6);
# the table runs as fast with them.
set(PRISMOLA_WEB_EXCEPTIONS -fexceptions)
# Link-time optimisation lets the arithmetic's small operations be inlined
# across the rooms.
get_property(prismola_rooms GLOBAL PROPERTY PRISMOLA_ROOMS)
foreach(room ${prismola_rooms})
  target_compile_options(prismola_${room} PUBLIC ${PRISMOLA_WEB_EXCEPTIONS} -flto
    "SHELL:-include ${prismola_web_dir}/compat/bit_cast.hpp"
    "SHELL:-include ${prismola_web_dir}/compat/from_chars.hpp")
endforeach()
target_compile_definitions(prismola_arithmetic PUBLIC PRISMOLA_FORCE_SOFTWARE_ARITHMETIC=1)
set(prismola_web_link_options -O3 -flto -sALLOW_MEMORY_GROWTH=1 ${PRISMOLA_WEB_EXCEPTIONS})
# A program for node with the process's real files and standard streams.
set(prismola_node_link_options -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)

add_executable(prismola_node ${PROJECT_SOURCE_DIR}/src/app/main.cpp
  ${prismola_web_dir}/compat/sigaltstack.cpp ${prismola_web_dir}/compat/node_isatty.cpp)
target_link_libraries(prismola_node PRIVATE prismola_app prismola_terminal prismola_posix)
target_link_options(prismola_node PRIVATE ${prismola_web_link_options} ${prismola_node_link_options}
  --pre-js ${prismola_web_dir}/node_environment.js)
set_target_properties(prismola_node PROPERTIES SUFFIX .js PRISMOLA_STATIC_MPFR ON
  LINK_DEPENDS ${prismola_web_dir}/node_environment.js)

# The font atlas: a console font's 8 x 8 glyphs for the 256 CP437 codes,
# picked through the program's own CP437 table by a tool run under node.
set(PRISMOLA_WEB_FONT /usr/share/consolefonts/Uni2-VGA8.psf.gz CACHE FILEPATH
  "The 8 x 8 PSF console font the page draws with (console-setup-linux)")
add_executable(prismola_font_atlas ${PROJECT_SOURCE_DIR}/tools/font_atlas.cpp)
target_link_libraries(prismola_font_atlas PRIVATE prismola_device)
target_link_options(prismola_font_atlas PRIVATE ${prismola_web_link_options} ${prismola_node_link_options})
set_target_properties(prismola_font_atlas PROPERTIES SUFFIX .js)
include(${PROJECT_SOURCE_DIR}/cmake/font_source.cmake)
set(prismola_font_source ${CMAKE_BINARY_DIR}/generated/font_atlas.cpp)
prismola_font_source(${prismola_font_source} prismola_font_atlas node PRISMOLA_WEB_FONT)

# The page. Its waits go back to the browser's event loop (Asyncify), so the
# module is started afresh for every run (MODULARIZE). Asyncify instruments
# every function that might be on the stack in a wait; the arithmetic
# (ours, MPFR's and GMP's) never is, and is left as it is
# (web/asyncify_remove.json): smaller and faster code.
# It links no terminal code: the page's device is its only back-end.
add_executable(prismola_page ${PROJECT_SOURCE_DIR}/src/app/web_main.cpp ${prismola_font_source})
target_link_libraries(prismola_page PRIVATE prismola_app prismola_web prismola_posix)
target_link_options(prismola_page PRIVATE ${prismola_web_link_options}
  -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_REMOVE=@${prismola_web_dir}/asyncify_remove.json
  -sMODULARIZE=1 -sEXPORT_NAME=createPrismola
  -sINCOMING_MODULE_JS_API=page,print,printErr,locateFile,instantiateWasm)
set_target_properties(prismola_page PROPERTIES SUFFIX .js PRISMOLA_STATIC_MPFR ON
  LINK_DEPENDS ${prismola_web_dir}/asyncify_remove.json
  OUTPUT_NAME prismola_module RUNTIME_OUTPUT_DIRECTORY ${prismola_page_dir})
# The page's own files, copied beside the module on every build (after its
# link), so that a change to them needs no new link; then the service
# worker that keeps them all for use offline, with their version.
set(prismola_page_modules prismola.js page_texts.js screen_news.js blink_setting.js page_storage.js page_inputs.js
  screen_fit.js phone_keyboard.js pc_keys.js sticky_modifiers.js program_loader.js offline.js)
set(prismola_page_own_files index.html ${prismola_page_modules} manifest.webmanifest icon.svg)
list(TRANSFORM prismola_page_own_files PREPEND ${prismola_web_dir}/ OUTPUT_VARIABLE prismola_page_own_paths)
add_custom_target(prismola_page_files ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${prismola_page_own_paths} ${prismola_page_dir}/
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${prismola_page_dir} -DTEMPLATE=${prismola_web_dir}/service_worker.js
    -DPROJECT_VERSION=${PROJECT_VERSION}
    "-DPAGE_FILES=${prismola_page_own_files};prismola_module.js;prismola_module.wasm"
    -P ${PROJECT_SOURCE_DIR}/cmake/web_service_worker.cmake
  DEPENDS prismola_page
  VERBATIM)

# The page as one file (web/one_file_page.mjs): the modules bundled into one
# script by esbuild (Debian's), the glue, the module and the icon inside
# index.html.
find_program(PRISMOLA_ESBUILD esbuild REQUIRED)
find_program(PRISMOLA_NODE node REQUIRED)
set(prismola_one_file_page ${CMAKE_BINARY_DIR}/prismola.html)
set(prismola_page_bundle ${CMAKE_BINARY_DIR}/generated/page_bundle.js)
list(TRANSFORM prismola_page_modules PREPEND ${prismola_web_dir}/ OUTPUT_VARIABLE prismola_page_module_paths)
add_custom_command(OUTPUT ${prismola_one_file_page}
  COMMAND ${PRISMOLA_ESBUILD} ${prismola_web_dir}/prismola.js --bundle --format=iife --log-level=warning
    --outfile=${prismola_page_bundle}
  COMMAND ${PRISMOLA_NODE} ${prismola_web_dir}/one_file_page.mjs ${prismola_web_dir}/index.html
    ${prismola_page_bundle} ${prismola_page_dir}/prismola_module.js ${prismola_page_dir}/prismola_module.wasm
    ${prismola_web_dir}/icon.svg ${prismola_one_file_page}
  DEPENDS prismola_page ${prismola_page_module_paths} ${prismola_web_dir}/index.html ${prismola_web_dir}/icon.svg
    ${prismola_web_dir}/one_file_page.mjs
  VERBATIM)
add_custom_target(prismola_one_file_page ALL DEPENDS ${prismola_one_file_page})
