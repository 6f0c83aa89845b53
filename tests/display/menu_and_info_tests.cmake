vm_add_test(test_menu_rules test_menu_rules.cpp LIBS vm_display)
vm_add_test(test_info_rules test_info_rules.cpp LIBS vm_display)
vm_add_qt_test(test_menu_bar test_menu_bar.cpp LIBS vm_display Qt6::Test)
vm_add_qt_test(test_info_window test_info_window.cpp LIBS vm_display)
