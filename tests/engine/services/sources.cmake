# Tests of the engine services: store, platform, assets readers, audio.
list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_damage_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_faults_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/number_text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plist_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bitmap_font_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_utils_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/texture_cache_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/byte_pack_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shipped_assets_test.cpp)
