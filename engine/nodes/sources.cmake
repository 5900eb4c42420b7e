# Drawable nodes. Labels keep their own list.
list(APPEND SL_ENGINE_SOURCES
)
include(${CMAKE_CURRENT_LIST_DIR}/label_sources.cmake OPTIONAL)
