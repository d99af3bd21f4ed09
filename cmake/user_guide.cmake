# The user's guide that the package installs: the README less its
# developers' sections (set-up, building, tests, the pictures' making, the
# sources), so that every text stays in one place. Made when configuring,
# and again whenever the README changes; NUMERIA_GUIDE_PICTURES are the
# pictures it shows.
set(NUMERIA_GUIDE ${CMAKE_BINARY_DIR}/user-guide.md)
set(NUMERIA_DEVELOPER_SECTIONS
    "Set-up on a fresh Debian machine" "Install" "Tests" "The pictures" "Source folders")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/user-guide.md.in)
file(READ ${CMAKE_SOURCE_DIR}/README.md readme)

# The text before the first section, then every section not left out, in
# the README's order; a section runs to the next "## " heading.
string(FIND "${readme}" "\n## " start)
string(SUBSTRING "${readme}" 0 ${start} NUMERIA_GUIDE_INTRO)
string(SUBSTRING "${readme}" ${start} -1 rest)
set(NUMERIA_GUIDE_SECTIONS "")
while(NOT rest STREQUAL "")
  string(SUBSTRING "${rest}" 4 -1 after_mark)
  string(FIND "${after_mark}" "\n## " next)
  if(next EQUAL -1)
    set(section "${after_mark}")
    set(rest "")
  else()
    string(SUBSTRING "${after_mark}" 0 ${next} section)
    string(SUBSTRING "${after_mark}" ${next} -1 rest)
  endif()
  string(FIND "${section}" "\n" heading_end)
  string(SUBSTRING "${section}" 0 ${heading_end} heading)
  if(NOT heading IN_LIST NUMERIA_DEVELOPER_SECTIONS)
    string(APPEND NUMERIA_GUIDE_SECTIONS "## ${section}\n")
  endif()
endwhile()
# A pointer into a section left out would lead nowhere.
string(REGEX REPLACE "[ \n]\\(see [^()]*\\(#the-pictures\\)[^)]*\\)" "" NUMERIA_GUIDE_SECTIONS
       "${NUMERIA_GUIDE_SECTIONS}")
string(STRIP "${NUMERIA_GUIDE_INTRO}" NUMERIA_GUIDE_INTRO)
string(STRIP "${NUMERIA_GUIDE_SECTIONS}" NUMERIA_GUIDE_SECTIONS)
configure_file(${CMAKE_SOURCE_DIR}/packaging/user-guide.md.in ${NUMERIA_GUIDE} @ONLY)

string(REGEX MATCHALL "docs/[A-Za-z0-9_.-]+\\.png" pictures "${NUMERIA_GUIDE_INTRO}${NUMERIA_GUIDE_SECTIONS}")
list(REMOVE_DUPLICATES pictures)
set(NUMERIA_GUIDE_PICTURES "")
foreach(picture IN LISTS pictures)
  list(APPEND NUMERIA_GUIDE_PICTURES ${CMAKE_SOURCE_DIR}/${picture})
endforeach()
