kabrelo_add_test(test_msgbox JAPANESE SOURCES test_msgbox.cpp LIBS kcoreui)
kabrelo_add_test(test_helpers JAPANESE SOURCES test_helpers.cpp LIBS kcoreui)
kabrelo_add_test(test_folders JAPANESE SOURCES test_folders.cpp LIBS kplatformui)
kabrelo_add_test(test_aboutinfo JAPANESE SOURCES test_aboutinfo.cpp LIBS kcoreui)
# The rounded face under a font configuration of the test's own.
kabrelo_add_test(test_roundedface JAPANESE SOURCES test_roundedface.cpp LIBS kcoreui)
kabrelo_add_test(test_qttranslation JAPANESE SOURCES test_qttranslation.cpp LIBS kplatformui)
