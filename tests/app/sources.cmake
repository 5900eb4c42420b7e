# The script driver and the dump are the binary's own files; the tests build them in.
list(APPEND SL_TEST_SOURCES
    ${CMAKE_SOURCE_DIR}/app/autoplay_main.cpp
    ${CMAKE_SOURCE_DIR}/app/json_dump.cpp
    ${CMAKE_SOURCE_DIR}/app/script_driver.cpp
    ${CMAKE_SOURCE_DIR}/app/desktop.cpp
    ${CMAKE_SOURCE_DIR}/app/options.cpp
    ${CMAKE_SOURCE_DIR}/app/replay_file.cpp
    ${CMAKE_SOURCE_DIR}/app/replay_recorder.cpp
    ${CMAKE_SOURCE_DIR}/app/replay_player.cpp
    ${CMAKE_SOURCE_DIR}/app/replay_state.cpp
    ${CMAKE_SOURCE_DIR}/app/run_guard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay_main_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/json_dump_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replay_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/script_driver_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/run_guard_test.cpp
)
