# The desktop window: its SDL event loop, which drives the director, and game controllers.
list(APPEND SL_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sdl_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sdl_gamepad.cpp)
