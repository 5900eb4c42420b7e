# Engine actions: property actions, composition and easing, instants.
list(APPEND SL_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/animate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/basic_actions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/composite_actions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shake.cpp)
