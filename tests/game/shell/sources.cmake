# Shell tests: launch, navigation, loading, catalogs and store keys.
list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/app_delegate_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_scene_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/loading_scene_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/res_audio_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_keys_test.cpp
)
