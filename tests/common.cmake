kabrelo_add_test(test_msgbox JAPANESE SOURCES test_msgbox.cpp LIBS kcoreui)
kabrelo_add_test(test_helpers JAPANESE SOURCES test_helpers.cpp LIBS kcoreui)
kabrelo_add_test(test_folders JAPANESE SOURCES test_folders.cpp LIBS kplatformui)
kabrelo_add_test(test_aboutinfo JAPANESE SOURCES test_aboutinfo.cpp LIBS kcoreui)
# The rounded face under a font configuration of the test's own.
kabrelo_add_test(test_roundedface JAPANESE SOURCES test_roundedface.cpp LIBS kcoreui)
kabrelo_add_test(test_qttranslation JAPANESE SOURCES test_qttranslation.cpp LIBS kplatformui)
# The boxes once more on a small screen, where a long text has the least
# room, and on a wide one, where the runtime's box stops growing before the
# screen's edge: the offscreen platform takes its screen from a file.
foreach(screen 640x480 1280x1024)
  set(on_screen "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/screens/${screen}.json")
  set(functions boxesKeepToTheScreen linesInAnotherFaceStayAboveTheButtons givenPositionOffTheScreenIsMovedOntoIt)
  add_test(NAME test_msgbox_${screen} COMMAND test_msgbox ${functions})
  set_tests_properties(test_msgbox_${screen} PROPERTIES ENVIRONMENT "${on_screen};LC_ALL=C.UTF-8" TIMEOUT ${KABRELO_TEST_TIMEOUT})
  add_test(NAME test_msgbox_${screen}_ja COMMAND test_msgbox ${functions})
  set_tests_properties(test_msgbox_${screen}_ja PROPERTIES
    ENVIRONMENT "${on_screen};LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8" FIXTURES_REQUIRED japanese TIMEOUT ${KABRELO_TEST_TIMEOUT})
endforeach()
