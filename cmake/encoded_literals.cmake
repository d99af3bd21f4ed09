# For a compiler without g++'s -fexec-charset=CP932 (clang): every target
# compiles a copy of its sources, and of the headers beside them, whose
# literals encode_literals has written as CP932 escapes. The copies live in
# ${NUMERIA_ENCODED_SOURCE}, mirroring the source tree, and follow the
# originals at each build. Targets whose literals are UTF-8 on purpose
# (-fexec-charset=UTF-8: the tests that compare with a UTF-8 terminal, the
# benchmark) keep the originals, as g++ would read them.
set(NUMERIA_ENCODED_SOURCE ${CMAKE_BINARY_DIR}/encoded)

# The encoder runs on the machine that builds: the tests' fuzz folder holds
# it, and its tests there, since the fuzz build began with it.
if(NOT TARGET encode_literals)
  add_executable(encode_literals ${CMAKE_SOURCE_DIR}/tests/fuzz/encode_literals.cpp)
  target_compile_options(encode_literals PRIVATE ${NUMERIA_STRING_WARNINGS})
endif()

# Every target of DIRECTORY and the folders below it, into the variable OUT.
function(numeria_targets_below directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    numeria_targets_below(${folder} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The copy's path of PATH (absolute), into OUT; PATH itself when it is no
# file of the source tree (a generated source in the build folder, a
# system header folder).
function(numeria_encoded_path path out)
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE in_build)
  cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${path}" NORMALIZE in_source)
  if(in_source AND NOT in_build)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} "${path}")
    set(${out} ${NUMERIA_ENCODED_SOURCE}/${relative} PARENT_SCOPE)
  else()
    set(${out} "${path}" PARENT_SCOPE)
  endif()
endfunction()

function(numeria_encode_literals)
  numeria_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(copied)
  set(encoded_targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR target STREQUAL "encode_literals")
      continue()
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(options AND "-fexec-charset=UTF-8" IN_LIST options)
      continue()
    endif()
    get_target_property(target_folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(mapped)
    set(changed FALSE)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        list(APPEND mapped "${source}")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_folder} NORMALIZE OUTPUT_VARIABLE absolute)
      numeria_encoded_path("${absolute}" copy)
      if(NOT copy STREQUAL absolute)
        list(APPEND copied "${absolute}")
        set(changed TRUE)
      endif()
      list(APPEND mapped "${copy}")
    endforeach()
    if(NOT changed)
      continue()
    endif()
    set_property(TARGET ${target} PROPERTY SOURCES ${mapped})
    get_target_property(includes ${target} INCLUDE_DIRECTORIES)
    if(includes)
      set(mapped_includes)
      foreach(folder IN LISTS includes)
        if(folder MATCHES "^\\$<")
          list(APPEND mapped_includes "${folder}")
        else()
          numeria_encoded_path("${folder}" copy)
          list(APPEND mapped_includes "${copy}")
        endif()
      endforeach()
      set_property(TARGET ${target} PROPERTY INCLUDE_DIRECTORIES ${mapped_includes})
    endif()
    list(APPEND encoded_targets ${target})
  endforeach()

  # The headers of every top folder that a copied source comes from: the
  # copies include each other, never an original.
  set(top_folders)
  foreach(file IN LISTS copied)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} "${file}")
    string(REGEX REPLACE "/.*" "" top "${relative}")
    list(APPEND top_folders ${top})
  endforeach()
  list(REMOVE_DUPLICATES top_folders)
  foreach(top IN LISTS top_folders)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${top}/*.h)
    list(APPEND copied ${headers})
  endforeach()
  list(REMOVE_DUPLICATES copied)

  set(copies)
  foreach(file IN LISTS copied)
    numeria_encoded_path("${file}" copy)
    if(copy STREQUAL file)
      continue()
    endif()
    cmake_path(GET copy PARENT_PATH folder)
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND encode_literals ${file} ${copy}
      DEPENDS ${file} encode_literals
      VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(numeria_encoded_sources DEPENDS ${copies})
  foreach(target IN LISTS encoded_targets)
    add_dependencies(${target} numeria_encoded_sources)
  endforeach()
endfunction()
