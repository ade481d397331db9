# Places a stand-in's program or library beside the client executable, where the client looks for
# its helpers first, and copies it beside the test programs, which look for them the same way.
function(quenfold_place_beside_client target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${CMAKE_BINARY_DIR}/tests/)
endfunction()
