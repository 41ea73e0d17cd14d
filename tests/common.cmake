kabrelo_add_test(test_msgbox SOURCES test_msgbox.cpp LIBS kcoreui)
kabrelo_add_test(test_helpers SOURCES test_helpers.cpp LIBS kcoreui)
kabrelo_add_test(test_folders SOURCES test_folders.cpp LIBS kplatformui)
kabrelo_add_test(test_aboutinfo SOURCES test_aboutinfo.cpp LIBS kcoreui)
