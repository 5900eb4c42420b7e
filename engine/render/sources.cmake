# Drawing: the render queue, textures, programs, and the SDL renderer for windows and
# offscreen surfaces.
list(APPEND SL_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/texture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gl_partial.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gl_program.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gl_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/null_renderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_queue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sdl_renderer.cpp)
