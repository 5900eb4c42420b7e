# Phone-side stand-ins: the channel agent, its plugin interfaces and the start-up hook.
list(APPEND SL_PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/channel_agent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup_hook.cpp
)
