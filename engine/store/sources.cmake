# The settings store.
list(APPEND SL_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sqlite_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sqlite_settings.cpp)
