# Text labels: the node and its font-independent line breaker.
list(APPEND SL_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/label.cpp
    ${CMAKE_CURRENT_LIST_DIR}/label_layout.cpp)
