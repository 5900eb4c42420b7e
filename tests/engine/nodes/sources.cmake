# Tests of the drawable nodes: sprites, colour layers, menus, progress timers, particles.
list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sprite_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/progress_layer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/particles_test.cpp
)
