target_sources(vm_sharing PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/backup_sync.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backup_sync.h
    ${CMAKE_CURRENT_LIST_DIR}/file_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_dialog.h
    ${CMAKE_CURRENT_LIST_DIR}/sharing_context.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sharing_context.h
    ${CMAKE_CURRENT_LIST_DIR}/startup_shortcut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup_shortcut.h
    ${CMAKE_CURRENT_LIST_DIR}/subject_chooser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/subject_chooser.h
    ${CMAKE_CURRENT_LIST_DIR}/transfer_export.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transfer_export.h
    ${CMAKE_CURRENT_LIST_DIR}/transfer_import.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transfer_import.h
)
