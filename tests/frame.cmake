kabrelo_add_test(test_framelogic SOURCES test_framelogic.cpp LIBS kframe kregister)
kabrelo_add_test(test_frame BROWSER_PAGE JAPANESE SOURCES test_frame.cpp support/framesupport.cpp LIBS kframeui)
kabrelo_add_test(test_framemenus BROWSER_PAGE JAPANESE SOURCES test_framemenus.cpp LIBS kframeui)
kabrelo_add_test(test_framecommands BROWSER_PAGE JAPANESE SOURCES test_framecommands.cpp support/framesupport.cpp LIBS kframeui)
kabrelo_add_test(test_personaldata SOURCES test_personaldata.cpp LIBS kframe)
kabrelo_add_test(test_filemenus BROWSER_PAGE JAPANESE SOURCES test_filemenus.cpp support/framesupport.cpp LIBS kframeui)
kabrelo_add_test(test_browserunavailable JAPANESE SOURCES test_browserunavailable.cpp support/framesupport.cpp LIBS kframeui)
# The refusal of a personal-data file at start on the smallest screen too,
# where a deep folder's path has the least room.
set(on_small_screen "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/screens/640x480.json")
add_test(NAME test_frame_640x480 COMMAND test_frame refusedFileAtStartShowsItsNameAndReason)
set_tests_properties(test_frame_640x480 PROPERTIES ENVIRONMENT "${on_small_screen};LC_ALL=C.UTF-8" TIMEOUT ${KABRELO_TEST_TIMEOUT}
  LABELS browser-page)
add_test(NAME test_frame_640x480_ja COMMAND test_frame refusedFileAtStartShowsItsNameAndReason)
set_tests_properties(test_frame_640x480_ja PROPERTIES
  ENVIRONMENT "${on_small_screen};LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8" FIXTURES_REQUIRED japanese TIMEOUT ${KABRELO_TEST_TIMEOUT}
  LABELS browser-page)
