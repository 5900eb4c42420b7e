list(APPEND SL_GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/autoplayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bot_planner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_bot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_report.cpp
)
