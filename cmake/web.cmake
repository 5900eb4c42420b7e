# The WebAssembly targets (./dev web), after the libraries:
#   serpent-legion      the headless binary for node (scripts, the bot), NODERAWFS
#   serpent-legion-web  the page: index.html, index.js, index.wasm, index.data in SL_WEB_OUT
set(SL_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")

target_sources(engine PRIVATE ${CMAKE_SOURCE_DIR}/engine/platform/web_open.cpp)

# SDL 2.26 reaches for two library functions that 3.1.6 does not pull in by
# itself; named in a file, since CMake would double their "$" in a link option.
set(SL_WEB_LINK
    -sALLOW_MEMORY_GROWTH=1
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/library_funcs.json)
# The linker's own warnings (emcc's, wasm-ld's) fail the build too.
if(SL_WERROR)
    list(APPEND SL_WEB_LINK -Werror)
endif()

target_link_options(serpent-legion PRIVATE ${SL_WEB_LINK} -sNODERAWFS=1 -sENVIRONMENT=node
                    -sEXIT_RUNTIME=1 -sTOTAL_STACK=1048576 --pre-js ${CMAKE_SOURCE_DIR}/tools/web/node_pre.js)
set_property(TARGET serpent-legion APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/node_pre.js)
set_target_properties(serpent-legion PROPERTIES SUFFIX ".js")

# The page's assets: the tree without the desktop-only files, fonts cut to the
# characters of the game's texts (fails on a character without a glyph).
file(GLOB_RECURSE sl_asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB_RECURSE sl_text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp
     ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.cpp)
set(sl_stage ${CMAKE_BINARY_DIR}/stage/assets)
find_program(SL_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/stage/assets.stamp
    COMMAND ${SL_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/stage_assets.py ${CMAKE_SOURCE_DIR}/assets
            ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/engine ${CMAKE_SOURCE_DIR}/platform
            --out ${sl_stage}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/stage/assets.stamp
    DEPENDS ${sl_asset_files} ${sl_text_sources} ${CMAKE_SOURCE_DIR}/tools/web/stage_assets.py
    COMMENT "Staging the page's assets (fonts cut to the texts' characters)"
    VERBATIM)
add_custom_target(sl_web_assets DEPENDS ${CMAKE_BINARY_DIR}/stage/assets.stamp)

add_executable(serpent-legion-web app/web_main.cpp app/desktop.cpp app/json_dump.cpp)
target_link_libraries(serpent-legion-web PRIVATE game)
target_compile_definitions(serpent-legion-web PRIVATE SL_SOURCE_ASSETS="/assets")
add_dependencies(serpent-legion-web sl_web_assets)
target_link_options(serpent-legion-web PRIVATE ${SL_WEB_LINK}
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1
    -sTOTAL_STACK=1048576 -sINITIAL_MEMORY=134217728 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"addRunDependency\",\"removeRunDependency\",\"UTF8ToString\"]"
    # 3.1.6's HTML minifier crashes.
    -sMINIFY_HTML=0
    --shell-file ${CMAKE_SOURCE_DIR}/tools/web/shell.html
    --pre-js ${CMAKE_SOURCE_DIR}/tools/web/pre.js
    --preload-file ${sl_stage}@/assets)
set_property(TARGET serpent-legion-web APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/tools/web/shell.html ${CMAKE_SOURCE_DIR}/tools/web/pre.js
             ${CMAKE_BINARY_DIR}/stage/assets.stamp)
set_target_properties(serpent-legion-web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                      RUNTIME_OUTPUT_DIRECTORY ${SL_WEB_OUT})
