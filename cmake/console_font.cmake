# The VGA 8 x 8 font that the terminal build loads into a Linux console for
# 50 rows: made at build time from a PSF console font by tools/font_atlas.cpp
# (the tool that makes the web page's font), compiled for the target like
# the program and run by the build (in a cross build under the target's
# emulator), and built into the terminal room. The font comes from Debian's
# console-setup-linux, which scripts/deps installs.
set(PRISMOLA_CONSOLE_FONT /usr/share/consolefonts/Uni2-VGA8.psf.gz CACHE FILEPATH
  "The 8 x 8 PSF console font loaded into a Linux console for 50 rows (console-setup-linux)")

# The tool picks the glyphs through the program's CP437 table and UTF-8
# decoder (the device room).
add_executable(prismola_font_tool ${PROJECT_SOURCE_DIR}/tools/font_atlas.cpp)
target_link_libraries(prismola_font_tool PRIVATE prismola_toolkit)

include(${PROJECT_SOURCE_DIR}/cmake/font_source.cmake)
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " prismola_font_tool_runner)
set(prismola_console_font_source ${CMAKE_BINARY_DIR}/generated/vga_font_8x8.cpp)
prismola_font_source(${prismola_console_font_source} prismola_font_tool "${prismola_font_tool_runner}"
  PRISMOLA_CONSOLE_FONT --console)
target_sources(prismola_terminal PRIVATE ${prismola_console_font_source})
