# Compiles a catalogue and fails the build unless every entry is
# translated and none is fuzzy: an English run must never fall back to a
# Portuguese sentence unnoticed.  -DMSGFMT= -DPO= -DMO=
execute_process(COMMAND ${MSGFMT} --check --statistics -o ${MO} ${PO}
                RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "msgfmt refused ${PO}:\n${output}")
endif()
string(REGEX MATCH "[0-9]+ translated messages?[^\n]*" statistics "${output}")
# msgfmt counts a plural entry with one empty form as translated.
file(READ ${PO} text)
if(statistics MATCHES "fuzzy|untranslated")
  set(fault "${statistics}")
elseif(text MATCHES "\nmsgstr\\[[0-9]+\\] \"\"\n([^\"]|$)")
  set(fault "a plural form left empty")
endif()
if(fault)
  file(REMOVE ${MO})
  message(FATAL_ERROR "${PO} is incomplete: ${fault} "
                      "Translate the entries (and drop their fuzzy marks) before building.")
endif()
