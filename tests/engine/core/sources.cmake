# Engine core tests: actions, scheduler, events, director and transitions, nodes, render backends.
list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/actions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/determinism_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/director_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/events_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/node_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ref_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scheduler_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sdl_window_test.cpp)
