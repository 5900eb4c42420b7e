# The game shell: launch, navigation, session, catalogs, store keys and the loading screen.
list(APPEND SL_GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/app_delegate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_identity.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_scene_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_world.cpp
    ${CMAKE_CURRENT_LIST_DIR}/loading_scene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/player_options.cpp
    ${CMAKE_CURRENT_LIST_DIR}/res_audio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/res_img.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_notice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_format.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_tables.cpp
)
