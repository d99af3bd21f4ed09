# Read by cpack before it packages: without dpkg-shlibdeps the package
# would have no Depends at all, and without file CPack cannot tell the
# programs among the files; it stops here and names the cause.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(NUMERIA_SHLIBDEPS dpkg-shlibdeps)
  if(NOT NUMERIA_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps not found: install dpkg-dev "
                        "(apt-get install dpkg-dev) to find the package's Depends")
  endif()
  find_program(NUMERIA_FILE file)
  if(NOT NUMERIA_FILE)
    message(FATAL_ERROR "file not found: install it (apt-get install file) to package")
  endif()
endif()
