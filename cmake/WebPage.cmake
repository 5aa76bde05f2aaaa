# The browser page in TALLYFRONT_WEB_OUT: our own index.html, tallyfront.js and .wasm, and
# tallyfront.data with the content and the font, at the paths the program reads them from.
set(TALLYFRONT_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${font})
  message(FATAL_ERROR "${font} is missing: run scripts/install-deps")
endif()
add_executable(tallyfront ${PROJECT_SOURCE_DIR}/app/WebMain.cpp)
target_link_libraries(tallyfront PRIVATE tallyfront_app engine_web)
tallyfront_warnings(tallyfront)
set_target_properties(tallyfront PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TALLYFRONT_WEB_OUT})
target_link_options(tallyfront PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${font}@${font}")
file(GLOB_RECURSE content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET tallyfront APPEND PROPERTY LINK_DEPENDS ${content})
add_custom_command(OUTPUT ${TALLYFRONT_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/app/web/index.html ${TALLYFRONT_WEB_OUT}/index.html
  DEPENDS ${PROJECT_SOURCE_DIR}/app/web/index.html)
add_custom_target(tallyfront_page ALL DEPENDS ${TALLYFRONT_WEB_OUT}/index.html)
# Debian's emscripten finds its node-acorn module only through NODE_PATH.
set_property(TARGET tallyfront PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# The drawing benchmark's page in build/web-bench: the desktop's render_window_bench scene in the
# browser (tests/web/measure-render.mjs runs it). Not part of the game's page.
set(TALLYFRONT_WEB_BENCH_OUT "${PROJECT_SOURCE_DIR}/build/web-bench")
add_executable(render_page_bench ${PROJECT_SOURCE_DIR}/bench/web/render_page_bench.cpp
  ${PROJECT_SOURCE_DIR}/tests/engine/backend/DemoScene.cpp)
target_link_libraries(render_page_bench PRIVATE engine_web)
target_include_directories(render_page_bench PRIVATE ${PROJECT_SOURCE_DIR})
tallyfront_warnings(render_page_bench)
set_target_properties(render_page_bench PROPERTIES SUFFIX ".js" OUTPUT_NAME tallyfront
  RUNTIME_OUTPUT_DIRECTORY ${TALLYFRONT_WEB_BENCH_OUT} EXCLUDE_FROM_ALL ON)
target_link_options(render_page_bench PRIVATE -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 "SHELL:--preload-file ${font}@${font}")
set_property(TARGET render_page_bench PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
add_custom_command(TARGET render_page_bench POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/app/web/index.html ${TALLYFRONT_WEB_BENCH_OUT}/index.html)
