# Shared build helpers.

# A static library of one area: every .cpp of the folder (not main.cpp).
function(tamberlo_library name)
  cmake_parse_arguments(L "" "" "LIBS;SOURCES" ${ARGN})
  if(NOT L_SOURCES)
    file(GLOB L_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER L_SOURCES EXCLUDE REGEX "/main\\.cpp$")
  endif()
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
endfunction()

# A program installed into the run directory under its delivered name.
function(tamberlo_program target)
  cmake_parse_arguments(P "" "OUTPUT_NAME;DESTINATION" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${P_SOURCES})
  target_link_libraries(${target} PRIVATE ${P_LIBS})
  # On Windows a GUI program: no console window opens with it.
  set_target_properties(${target} PROPERTIES
    WIN32_EXECUTABLE ON
    OUTPUT_NAME ${P_OUTPUT_NAME}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/rundir/${P_DESTINATION})
  if(P_OUTPUT_NAME MATCHES "\\.exe$")
    set_target_properties(${target} PROPERTIES SUFFIX "") # the name has it already
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${P_DESTINATION})
  if(WIN32 AND P_DESTINATION STREQUAL ".")
    tamberlo_curl_beside(${target})
  endif()
endfunction()

# Windows: libcurl-4.dll beside the target's program, where it is loaded from.
function(tamberlo_curl_beside target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TAMBERLO_CURL_DLL}
            $<TARGET_FILE_DIR:${target}>/libcurl-4.dll)
endfunction()
