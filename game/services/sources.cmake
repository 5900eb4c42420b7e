# Channel services: ads, analytics, push and the plugin channel.
list(APPEND SL_GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/add_sdk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/analytics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app_services.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plugin_channel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/push.cpp
)
