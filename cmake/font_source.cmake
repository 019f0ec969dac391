# prismola_font_source(<output> <tool-target> <runner> <font-variable> [<tool option>...])
# The C++ source of a font, made at build time by tools/font_atlas.cpp from
# a gzipped PSF console font: the glyphs of the 256 CP437 codes, picked
# through the program's own CP437 table. <font-variable> is the cache
# variable that names the font, so that a missing font stops the
# configuration with what to set, not the build later. <runner> runs the
# tool (node for a wasm build, the emulator in a cross build, nothing here);
# the options pick the form (none: the page's atlas; --console: the Linux
# console's font).
function(prismola_font_source output tool runner font_variable)
  set(font ${${font_variable}})
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "No console font ${font}: install console-setup-linux "
      "(bash scripts/deps does), or name another 8 x 8 PSF font with -D${font_variable}=...")
  endif()
  list(JOIN ARGN " " options)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND sh -c "gzip -dc \"$1\" | ${runner} \"$2\" ${options} > \"$3.new\" && mv \"$3.new\" \"$3\""
      font_source ${font} $<TARGET_FILE:${tool}> ${output}
    DEPENDS ${tool} ${font}
    COMMENT "The font of ${output} from ${font}"
    VERBATIM)
endfunction()
