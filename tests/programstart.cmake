# The built program started as a user starts it, on an X display of its own.
kabrelo_add_test(test_programstart BROWSER_PAGE SOURCES test_programstart.cpp support/xdisplay.cpp support/kabreloinstall.cpp)
add_dependencies(test_programstart Kabrelo)
target_compile_definitions(test_programstart PRIVATE
  KABRELO_PROGRAM="$<TARGET_FILE:Kabrelo>"
  KABRELO_PLACEDB="${CMAKE_SOURCE_DIR}/tools/placedb.sh")

# The same under a window manager (openbox): the frame's state and placement.
kabrelo_add_test(test_framewm BROWSER_PAGE JAPANESE SOURCES test_framewm.cpp support/xdisplay.cpp support/kabreloinstall.cpp)
add_dependencies(test_framewm Kabrelo)
target_compile_definitions(test_framewm PRIVATE
  KABRELO_PROGRAM="$<TARGET_FILE:Kabrelo>"
  KABRELO_PLACEDB="${CMAKE_SOURCE_DIR}/tools/placedb.sh")

# Both start the built Kabrelo, whose leaks tools/sanitize.sh does not check.
set_property(TEST test_programstart test_framewm test_framewm_ja APPEND PROPERTY LABELS starts-program)
