# The menus: the title screen, the help and options screens, their shared top row and rules.
list(APPEND SL_GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/menu_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_options.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_help.cpp
    ${CMAKE_CURRENT_LIST_DIR}/title_row.cpp
)
