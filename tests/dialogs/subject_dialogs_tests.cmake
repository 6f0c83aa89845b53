vm_add_test(test_subject_palette ${CMAKE_CURRENT_LIST_DIR}/test_subject_palette.cpp LIBS vm_dialogs)
vm_add_qt_test(test_subject_rules ${CMAKE_CURRENT_LIST_DIR}/test_subject_rules.cpp ${CMAKE_CURRENT_LIST_DIR}/subject_fixture.cpp LIBS vm_dialogs)
vm_add_qt_test(test_subject_editor ${CMAKE_CURRENT_LIST_DIR}/test_subject_editor.cpp ${CMAKE_CURRENT_LIST_DIR}/subject_fixture.cpp LIBS vm_dialogs)
vm_add_qt_test(test_subject_manager ${CMAKE_CURRENT_LIST_DIR}/test_subject_manager.cpp ${CMAKE_CURRENT_LIST_DIR}/subject_fixture.cpp LIBS vm_dialogs)
