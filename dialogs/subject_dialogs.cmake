# Subjects: the create and edit dialogs with their colour chooser, and the subject manager.
target_sources(vm_dialogs PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/subject_actions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/subject_actions.h
    ${CMAKE_CURRENT_LIST_DIR}/subject_editor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/subject_editor.h
    ${CMAKE_CURRENT_LIST_DIR}/subject_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/subject_manager.h
    ${CMAKE_CURRENT_LIST_DIR}/subject_palette.cpp
    ${CMAKE_CURRENT_LIST_DIR}/subject_palette.h
    ${CMAKE_CURRENT_LIST_DIR}/subject_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/subject_rules.h
    ${CMAKE_CURRENT_LIST_DIR}/subject_widgets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/subject_widgets.h
)
