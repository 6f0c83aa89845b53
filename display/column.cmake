target_sources(vm_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/bar_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bar_rules.h
    ${CMAKE_CURRENT_LIST_DIR}/list_display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_display.h
    ${CMAKE_CURRENT_LIST_DIR}/list_geometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_geometry.h
    ${CMAKE_CURRENT_LIST_DIR}/list_handle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_handle.h
    ${CMAKE_CURRENT_LIST_DIR}/list_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_panel.h
    ${CMAKE_CURRENT_LIST_DIR}/list_scroll_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_scroll_bar.h
    ${CMAKE_CURRENT_LIST_DIR}/project_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/project_bar.h
    ${CMAKE_CURRENT_LIST_DIR}/scroll_geometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scroll_geometry.h
)
