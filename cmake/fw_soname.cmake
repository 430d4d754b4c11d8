# fw_soname(<out> <base> <fallback> <link libraries...>): the soname recorded in lib<base>.so
# among the link libraries pkg-config found, so that the program loads at run time the same
# library whose header it was built with; <fallback> where it cannot be read.
function(fw_soname out base fallback)
  set(soname ${fallback})
  foreach(library ${ARGN})
    get_filename_component(file_name "${library}" NAME)
    if(CMAKE_OBJDUMP AND file_name MATCHES "^lib${base}\\.so" AND EXISTS "${library}")
      execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${library}" OUTPUT_VARIABLE dump ERROR_QUIET)
      if(dump MATCHES "SONAME +([^ \r\n]+)")
        set(soname ${CMAKE_MATCH_1})
      endif()
      break()
    endif()
  endforeach()
  set(${out} ${soname} PARENT_SCOPE)
endfunction()
