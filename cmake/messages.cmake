# The message catalogues of what the program writes outside the full screen
# (console/messages.h): each po/LANGUAGE.po checked and compiled by msgfmt
# into the build tree's locale/ folder beside the program, where the build
# tree's program finds it, and installed under share/locale.
find_program(MSGFMT msgfmt REQUIRED)
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGCMP msgcmp REQUIRED)

set(NUMERIA_LANGUAGES ja)
set(NUMERIA_CATALOGUE_FILES)
foreach(language ${NUMERIA_LANGUAGES})
  set(folder ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES)
  set(catalogue ${folder}/numeria.mo)
  add_custom_command(
    OUTPUT ${catalogue}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${MSGFMT} --check -o ${catalogue} ${CMAKE_SOURCE_DIR}/po/${language}.po
    DEPENDS ${CMAKE_SOURCE_DIR}/po/${language}.po
    VERBATIM)
  list(APPEND NUMERIA_CATALOGUE_FILES ${catalogue})
  install(FILES ${catalogue} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
add_custom_target(numeria_catalogues ALL DEPENDS ${NUMERIA_CATALOGUE_FILES})
add_dependencies(numeria numeria_catalogues)

# Every message the sources hand to translated() or mark with
# message_text() has its entry in every
# catalogue, and each catalogue passes msgfmt's checks. A header's table
# (shell/printout_formats.h) marks messages too.
set(numeria_message_globs)
foreach(folder shell printout reading dialogues numerology register terminal console)
  list(APPEND numeria_message_globs ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
endforeach()
file(GLOB_RECURSE NUMERIA_MESSAGE_SOURCES RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${numeria_message_globs})
foreach(language ${NUMERIA_LANGUAGES})
  add_test(NAME catalogue_${language}_checked
           COMMAND ${MSGFMT} --check --check-format -o /dev/null ${CMAKE_SOURCE_DIR}/po/${language}.po)
  add_test(NAME catalogue_${language}_complete
           COMMAND sh -c [[pot=$1 po=$2; shift 2
                           "$0" --from-code=UTF-8 --language=C++ --keyword=translated \
                                --keyword=translated_count:1,2 \
                                --keyword=message_text --omit-header \
                                -o "$pot" "$@" && msgcmp "$po" "$pot"]]
                   ${XGETTEXT} ${CMAKE_BINARY_DIR}/numeria-${language}.pot
                   ${CMAKE_SOURCE_DIR}/po/${language}.po ${NUMERIA_MESSAGE_SOURCES}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endforeach()
