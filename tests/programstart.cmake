# The built program started as a user starts it, on an X display of its own.
kabrelo_add_test(test_programstart SOURCES test_programstart.cpp)
add_dependencies(test_programstart Kabrelo)
target_compile_definitions(test_programstart PRIVATE
  KABRELO_PROGRAM="$<TARGET_FILE:Kabrelo>"
  KABRELO_PLACEDB="${CMAKE_SOURCE_DIR}/tools/placedb.sh")
