# Projects: the project dialog, the date selector and the reading of typed dates.
target_sources(vm_dialogs PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/date_selector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/date_selector.h
    ${CMAKE_CURRENT_LIST_DIR}/hidden_game_entry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hidden_game_entry.h
    ${CMAKE_CURRENT_LIST_DIR}/month_grid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/month_grid.h
    ${CMAKE_CURRENT_LIST_DIR}/project_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/project_dialog.h
    ${CMAKE_CURRENT_LIST_DIR}/project_fields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/project_fields.h
    ${CMAKE_CURRENT_LIST_DIR}/typed_date.cpp
    ${CMAKE_CURRENT_LIST_DIR}/typed_date.h
)
