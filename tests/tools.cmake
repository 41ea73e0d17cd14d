# The run command's placing of the delivered database.
add_test(NAME test_placedb COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/test_placedb.sh
                                  ${CMAKE_SOURCE_DIR}/tools/placedb.sh)
