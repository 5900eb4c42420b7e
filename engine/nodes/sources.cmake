# Drawable nodes. Labels keep their own list.
list(APPEND SL_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sprite.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layer_color.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/progress_timer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/particles.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/label_sources.cmake OPTIONAL)
