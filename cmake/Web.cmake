# The WebAssembly build (emcmake, the web preset). The emscripten toolchain looks for libraries in
# its own sysroot only, so the header-only dependencies (nlohmann-json, fmt, stb) are taken from the
# host's Debian packages through a folder holding just them (never the whole of the host's include
# folder, whose C library headers are not emscripten's).
set(host_headers "${PROJECT_BINARY_DIR}/host-headers")
foreach(header IN ITEMS nlohmann/json.hpp fmt/format.h stb/stb_truetype.h)
  get_filename_component(folder "${header}" DIRECTORY)
  find_path(found_${folder} "${header}" PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT found_${folder})
    message(FATAL_ERROR "web build: ${header} not found (scripts/web.sh installs its package)")
  endif()
  file(MAKE_DIRECTORY "${host_headers}")
  file(CREATE_LINK "${found_${folder}}/${folder}" "${host_headers}/${folder}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${host_headers}")
# fmt has no prebuilt library for WebAssembly: its header-only form compiles it into each user.
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE "${host_headers}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)

# Errors are caught where they are thrown (the JSON reader's parse errors, for one): emscripten's
# default of ignoring catch blocks would end the program instead.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The stores' lasting folder lives in the page's IndexedDB (engine/storage/WebFiles.h); sound goes
# through emscripten's own OpenAL (engine/audio/OpenAlAudioBackend.h). Both are part of emscripten.
add_link_options(-lidbfs.js -lopenal)

# The physics code's SSE2 intrinsics become WebAssembly SIMD.
add_compile_options(-msimd128 -msse2)
# Its clang finds coroutines in std::experimental (engine/core/Compat.h) and says so at every one.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Executables take every object of the libraries (cmake/Sources.cmake); wasm-ld knows the flags but
# CMake's emscripten platform does not declare them.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The interface's SVG images as PNG files for the browser (which has no SVG loader in the engine):
# every assets/**/NAME.svg becomes web-assets/**/NAME.png in the build folder, by rsvg-convert
# (librsvg2-bin), at the SVG's own size or, when that is smaller, at 256 pixels on its longer side (the
# desktop's GlImageCache::SvgMinPixels). web-assets/svg-sizes.json gives each SVG's own size, the
# sprite size the desktop uses for it: {"icons/coin.svg": {"png": "icons/coin.png", "width": 64,
# "height": 64}, ...}.
find_program(RSVG_CONVERT rsvg-convert NO_CMAKE_FIND_ROOT_PATH)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "web build: rsvg-convert not found (scripts/web.sh installs librsvg2-bin)")
endif()
set(KESTRUNE_WEB_ASSETS "${PROJECT_BINARY_DIR}/web-assets")
set(svg_min_pixels 256)
file(GLOB_RECURSE web_svgs CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/assets" "${PROJECT_SOURCE_DIR}/assets/*.svg")
set(web_pngs "")
set(svg_sizes "")
foreach(svg IN LISTS web_svgs)
  set(source "${PROJECT_SOURCE_DIR}/assets/${svg}")
  # The sizes are read when CMake runs: an edited SVG runs it again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  file(READ "${source}" svg_text LIMIT 4096)
  string(REGEX MATCH "<svg[^>]*" svg_tag "${svg_text}")
  string(REGEX MATCH "[ \t\n]width=\"([0-9]+)(px)?\"" found_width "${svg_tag}")
  set(own_width "${CMAKE_MATCH_1}")
  string(REGEX MATCH "[ \t\n]height=\"([0-9]+)(px)?\"" found_height "${svg_tag}")
  set(own_height "${CMAKE_MATCH_1}")
  if(NOT own_width OR NOT own_height)
    message(FATAL_ERROR "web build: ${source} has no width and height in whole pixels")
  endif()
  set(longer ${own_width})
  if(own_height GREATER longer)
    set(longer ${own_height})
  endif()
  set(out_width ${own_width})
  set(out_height ${own_height})
  if(longer LESS svg_min_pixels)
    math(EXPR out_width "(${own_width} * ${svg_min_pixels} + ${longer} / 2) / ${longer}")
    math(EXPR out_height "(${own_height} * ${svg_min_pixels} + ${longer} / 2) / ${longer}")
  endif()
  string(REGEX REPLACE "\\.svg$" ".png" png "${svg}")
  get_filename_component(png_folder "${KESTRUNE_WEB_ASSETS}/${png}" DIRECTORY)
  add_custom_command(
    OUTPUT "${KESTRUNE_WEB_ASSETS}/${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${png_folder}"
    COMMAND "${RSVG_CONVERT}" --width ${out_width} --height ${out_height} --format png
            --output "${KESTRUNE_WEB_ASSETS}/${png}" "${source}"
    DEPENDS "${source}"
    COMMENT "Rasterising ${svg}"
    VERBATIM)
  list(APPEND web_pngs "${KESTRUNE_WEB_ASSETS}/${png}")
  if(svg_sizes)
    string(APPEND svg_sizes ",\n")
  endif()
  string(APPEND svg_sizes "  \"${svg}\": {\"png\": \"${png}\", \"width\": ${own_width}, \"height\": ${own_height}}")
endforeach()
file(CONFIGURE OUTPUT "${KESTRUNE_WEB_ASSETS}/svg-sizes.json" CONTENT "{\n${svg_sizes}\n}\n" @ONLY)
add_custom_target(web_icons ALL DEPENDS ${web_pngs})
