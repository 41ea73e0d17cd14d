# Vesslor, the maintenance tool: its work on the tables, its windows, and the
# two programs on one database at once.
add_library(kvesslorfixture STATIC maintenance/vesslorfixture.cpp)
target_include_directories(kvesslorfixture PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/maintenance)
target_link_libraries(kvesslorfixture PUBLIC ktestsupport kplatform)
# Kabrelo's table layouts too: the backup must read them as Kabrelo makes them.
kabrelo_add_test(test_maintenance SOURCES test_maintenance.cpp LIBS kmaintenance kvesslorfixture kcore)
# Kabrelo's CSV import too: what Vesslor's outputs write must go back in.
kabrelo_add_test(test_maintenance_ui JAPANESE SOURCES test_maintenance_ui.cpp LIBS kmaintenanceui kvesslorfixture khistory)

# Kabrelo's snapshot writer as a process of its own, for the two-programs test.
add_executable(vesslor_zarabawriter maintenance/zarabawriter.cpp)
set_target_properties(vesslor_zarabawriter PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(vesslor_zarabawriter PRIVATE kquotes)
kabrelo_add_test(test_maintenance_twoproc SOURCES test_maintenance_twoproc.cpp LIBS kmaintenance kvesslorfixture)
add_dependencies(test_maintenance_twoproc vesslor_zarabawriter)
target_compile_definitions(test_maintenance_twoproc PRIVATE ZARABA_WRITER="$<TARGET_FILE:vesslor_zarabawriter>")
set_tests_properties(test_maintenance_twoproc PROPERTIES TIMEOUT ${KABRELO_TEST_TIMEOUT})
kabrelo_add_test(test_windowtexts_vesslor JAPANESE SOURCES test_windowtexts_vesslor.cpp support/vesslorwindows.cpp LIBS kmaintenanceui kvesslorfixture)
