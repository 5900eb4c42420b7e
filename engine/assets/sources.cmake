# Asset access: search path, plist values, bitmap-font reader. The render
# engineer's textures and sprite frames are listed in render_sources.cmake.
list(APPEND SL_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/file_utils.cpp
    ${CMAKE_CURRENT_LIST_DIR}/value.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plist.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bitmap_font.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/render_sources.cmake OPTIONAL)
