target_sources(vm_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/menu_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_rules.h
    ${CMAKE_CURRENT_LIST_DIR}/menu_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_bar.h
    ${CMAKE_CURRENT_LIST_DIR}/popup_menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/popup_menu.h
    ${CMAKE_CURRENT_LIST_DIR}/info_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/info_rules.h
    ${CMAKE_CURRENT_LIST_DIR}/info_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/info_window.h
)
