# The new-version window, a library of its own so that the launcher's build
# only has to include this file and link tamberlo_newversionwindow.
add_library(tamberlo_newversionwindow STATIC
  ${CMAKE_CURRENT_LIST_DIR}/newversioncontent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/newversioncontent.h
  ${CMAKE_CURRENT_LIST_DIR}/newversiondialog.h
  ${CMAKE_CURRENT_LIST_DIR}/newversionwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/newversionwindow.h)
target_include_directories(tamberlo_newversionwindow PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tamberlo_newversionwindow PUBLIC
  tamberlo_common tamberlo_platform tamberlo_skin Qt6::Widgets)
