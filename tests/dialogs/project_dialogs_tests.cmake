vm_add_test(test_project_fields ${CMAKE_CURRENT_LIST_DIR}/test_project_fields.cpp LIBS vm_dialogs)
vm_add_test(test_month_grid ${CMAKE_CURRENT_LIST_DIR}/test_month_grid.cpp LIBS vm_dialogs)
vm_add_test(test_typed_date ${CMAKE_CURRENT_LIST_DIR}/test_typed_date.cpp LIBS vm_dialogs)
vm_add_qt_test(test_date_selector ${CMAKE_CURRENT_LIST_DIR}/test_date_selector.cpp
    LIBS vm_dialogs Qt6::Test)
vm_add_qt_test(test_project_dialog ${CMAKE_CURRENT_LIST_DIR}/test_project_dialog.cpp
    LIBS vm_dialogs Qt6::Test)
