# rivo_embed(TARGET SYMBOL FILE [GENERATED]): compiles FILE into TARGET as a
# byte array `SYMBOL` with its size `SYMBOL_size`. A missing file embeds
# nothing (size 0), so a checkout without generated data still builds;
# GENERATED names a file a custom command of the same directory makes.
function(rivo_embed target symbol file)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.cpp")
  set(deps "${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake")
  if(EXISTS "${file}" OR "${ARGV3}" STREQUAL "GENERATED")
    list(APPEND deps "${file}")
  endif()
  # Re-run the configure step when a committed file appears or goes.
  if(NOT "${ARGV3}" STREQUAL "GENERATED")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  endif()
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DSYM=${symbol}
            -P "${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake"
    DEPENDS ${deps}
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
