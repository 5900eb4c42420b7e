# Engine core: nodes, scenes, director, scheduler, actions base, events, transitions.
list(APPEND SL_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/action.cpp
    ${CMAKE_CURRENT_LIST_DIR}/action_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/director.cpp
    ${CMAKE_CURRENT_LIST_DIR}/event_dispatcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/node.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scheduler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transition.cpp)
