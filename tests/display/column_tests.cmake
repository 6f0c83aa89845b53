vm_add_test(test_bar_rules test_bar_rules.cpp LIBS vm_display)
vm_add_test(test_list_geometry test_list_geometry.cpp LIBS vm_display)
vm_add_test(test_scroll_geometry test_scroll_geometry.cpp LIBS vm_display)

set(_column_fixture ${CMAKE_CURRENT_LIST_DIR}/column_fixture.cpp)
vm_add_qt_test(test_project_bar test_project_bar.cpp ${_column_fixture} LIBS vm_display Qt6::Test)
vm_add_qt_test(test_list_panel test_list_panel.cpp ${_column_fixture} LIBS vm_display)
vm_add_qt_test(test_list_scroll_bar test_list_scroll_bar.cpp ${_column_fixture} LIBS vm_display)
