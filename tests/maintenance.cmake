# Vesslor, the maintenance tool: its work on the tables, its windows, and the
# two programs on one database at once.
add_library(kvesslorfixture STATIC maintenance/vesslorfixture.cpp)
target_include_directories(kvesslorfixture PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/maintenance)
target_link_libraries(kvesslorfixture PUBLIC ktestsupport kplatform)
kabrelo_add_test(test_maintenance SOURCES test_maintenance.cpp LIBS kmaintenance kvesslorfixture)
kabrelo_add_test(test_maintenance_ui SOURCES test_maintenance_ui.cpp LIBS kmaintenanceui kvesslorfixture)
