# One folder of the program: its logic library (no widgets) from the folder's
# own sources, and its windows library from the sources under ui/.
#   kabrelo_folder(<name> LOGIC_DEPS ... UI_DEPS ...)
# makes k<name> and, when ui/ has sources, k<name>ui.
function(kabrelo_folder name)
  cmake_parse_arguments(F "" "" "LOGIC_DEPS;UI_DEPS" ${ARGN})
  file(GLOB logic CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB ui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h
                                 ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.qrc)
  add_library(k${name} STATIC ${logic})
  target_include_directories(k${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(k${name} PUBLIC ${F_LOGIC_DEPS})
  if(ui)
    add_library(k${name}ui STATIC ${ui})
    target_include_directories(k${name}ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/ui)
    target_link_libraries(k${name}ui PUBLIC k${name} ${F_UI_DEPS} Qt6::Widgets)
  endif()
endfunction()
