# Fails when a window text has no finished English translation: the
# catalogue is brought up to the sources in a copy, so a text added to the
# code and not yet to the catalogue counts as untranslated too.
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${TS} NAME)
configure_file(${TS} ${WORK}/${name} COPYONLY)
execute_process(COMMAND ${LUPDATE} -silent -no-obsolete -locations none @${SOURCES} -ts ${WORK}/${name}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "lupdate could not read the window's sources")
endif()
execute_process(COMMAND ${LRELEASE} ${WORK}/${name} -qm ${WORK}/check.qm
                OUTPUT_VARIABLE figures ERROR_VARIABLE figures RESULT_VARIABLE failed)
if(failed OR NOT figures MATCHES "Generated [0-9]+ translation")
  message(FATAL_ERROR "lrelease failed on ${TS}:\n${figures}")
endif()
set(unfinished 0)
set(untranslated 0)
if(figures MATCHES "([0-9]+) unfinished")
  set(unfinished ${CMAKE_MATCH_1})
endif()
if(figures MATCHES "Ignored ([0-9]+) untranslated")
  set(untranslated ${CMAKE_MATCH_1})
endif()
if(unfinished GREATER 0 OR untranslated GREATER 0)
  # Name the texts, so the translator needs no tool to find them.
  file(READ ${WORK}/${name} ts)
  # Semicolons (of &amp; and &quot;) would split the list of matches.
  string(REPLACE ";" "<semicolon>" ts "${ts}")
  string(REGEX MATCHALL "<source>[^<]*</source>[ \n\t]*(<comment>[^<]*</comment>[ \n\t]*)?<translation type=\"unfinished\"" open "${ts}")
  set(list "")
  foreach(m ${open})
    string(REGEX REPLACE "^<source>([^<]*)</source>.*" "\\1" s "${m}")
    string(REPLACE "<semicolon>" ";" s "${s}")
    string(REPLACE "&quot;" "\"" s "${s}")
    string(REPLACE "&apos;" "'" s "${s}")
    string(REPLACE "&lt;" "<" s "${s}")
    string(REPLACE "&gt;" ">" s "${s}")
    string(REPLACE "&amp;" "&" s "${s}")
    string(APPEND list "  ${s}\n")
  endforeach()
  message(FATAL_ERROR "${TS}: ${unfinished} unfinished and ${untranslated} untranslated "
          "texts. Bring it up to the sources with `cmake --build <build> --target "
          "update_translations` and translate:\n${list}")
endif()
file(TOUCH ${STAMP})
