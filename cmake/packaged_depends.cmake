# Run by cpack after packaging: a package whose Depends dpkg-shlibdeps
# could not find fails, and is removed rather than left to be installed.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    execute_process(COMMAND dpkg-deb -f ${package} Depends
                    OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT depends MATCHES "libc6")
      file(REMOVE ${package})
      message(FATAL_ERROR "${package} has no Depends on libc6 (\"${depends}\"): "
                          "dpkg-shlibdeps found no dependencies")
    endif()
    message(STATUS "${package}: Depends: ${depends}")
  endif()
endforeach()
