# Engine actions: property actions, composition and easing, instants, one class a file.
list(APPEND SL_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/animate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/blink.cpp
    ${CMAKE_CURRENT_LIST_DIR}/call_func.cpp
    ${CMAKE_CURRENT_LIST_DIR}/call_func_n.cpp
    ${CMAKE_CURRENT_LIST_DIR}/delay_time.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ease_in_out.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fade_in.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fade_out.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fade_to.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hide.cpp
    ${CMAKE_CURRENT_LIST_DIR}/jump_by.cpp
    ${CMAKE_CURRENT_LIST_DIR}/jump_to.cpp
    ${CMAKE_CURRENT_LIST_DIR}/move_by.cpp
    ${CMAKE_CURRENT_LIST_DIR}/move_to.cpp
    ${CMAKE_CURRENT_LIST_DIR}/orbit_camera.cpp
    ${CMAKE_CURRENT_LIST_DIR}/remove_self.cpp
    ${CMAKE_CURRENT_LIST_DIR}/repeat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/repeat_forever.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rotate_by.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rotate_to.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sequence.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shake.cpp
    ${CMAKE_CURRENT_LIST_DIR}/show.cpp
    ${CMAKE_CURRENT_LIST_DIR}/spawn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/targeted_action.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tint_to.cpp)
