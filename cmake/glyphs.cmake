# The glyphs of the window and the web page: glyph_font_tool converts an 8 x 16 bitmap font
include(GNUInstallDirs)
# that Debian packages (xfonts-terminus, under the SIL Open Font License) into a C++ table at
# build time. The font's notice and licence are installed beside the game, as the licence asks.
set(GORMELAX_GLYPH_FONT /usr/share/fonts/X11/misc/ter-u16b_unicode.pcf.gz CACHE FILEPATH
    "The 8 x 16 PCF font the glyphs are taken from (bold: its strokes are two pixels wide, as on a PC)")
set(GORMELAX_GLYPH_FONT_NOTICE /usr/share/doc/xfonts-terminus/copyright CACHE FILEPATH
    "The font's copyright notice and licence")
# A cross build (the web page) runs a glyph_font_tool built for the build machine.
set(GORMELAX_GLYPH_FONT_TOOL "" CACHE FILEPATH "A glyph_font_tool to run instead of building one")
if(NOT EXISTS ${GORMELAX_GLYPH_FONT} OR NOT EXISTS ${GORMELAX_GLYPH_FONT_NOTICE})
  message(FATAL_ERROR "The window's glyphs need ${GORMELAX_GLYPH_FONT}: apt-get install xfonts-terminus")
endif()

if(GORMELAX_GLYPH_FONT_TOOL)
  set(glyph_tool ${GORMELAX_GLYPH_FONT_TOOL})
else()
  add_executable(glyph_font_tool src/host/pixels/glyph_font_tool.cpp)
  target_link_libraries(glyph_font_tool PRIVATE console)
  set(glyph_tool glyph_font_tool)
endif()

set(glyph_dir ${CMAKE_BINARY_DIR}/generated)
add_custom_command(OUTPUT ${glyph_dir}/font_glyphs.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${glyph_dir}
  COMMAND sh -c "gzip -dc \"$0\" > \"$1\"" ${GORMELAX_GLYPH_FONT} ${glyph_dir}/glyph_font.pcf
  COMMAND ${glyph_tool} ${glyph_dir}/glyph_font.pcf ${glyph_dir}/font_glyphs.cpp
  DEPENDS ${glyph_tool} ${GORMELAX_GLYPH_FONT}
  COMMENT "Converting the window's glyphs from the bitmap font"
  VERBATIM)

gormelax_library(host_pixels DIRS src/host/pixels DEPS console)
target_sources(host_pixels PRIVATE ${glyph_dir}/font_glyphs.cpp)

file(READ ${GORMELAX_GLYPH_FONT_NOTICE} glyph_notice)
set(GORMELAX_GLYPH_LICENCE ${CMAKE_BINARY_DIR}/doc/GLYPHS-LICENCE)
file(WRITE ${GORMELAX_GLYPH_LICENCE}
  "The letters and symbols of GORMELAX's window (every code page 437 glyph but the shades,\n"
  "boxes and blocks, 0xB0-0xDF, which the game draws itself) are converted from an 8 x 16\n"
  "bitmap font by Dimitar Toshkov Zhekov, under the SIL Open Font License 1.1. The converted\n"
  "glyphs are a Modified Version of that font and carry no reserved font name. Its notice and\n"
  "licence, as Debian ships them in xfonts-terminus:\n\n${glyph_notice}")
install(FILES ${GORMELAX_GLYPH_LICENCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gormelax)
