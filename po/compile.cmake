# Compiles a catalogue and fails the build unless every entry is
# translated and none is fuzzy: an English run must never fall back to a
# Portuguese sentence unnoticed.  -DMSGFMT= -DPO= -DMO=
execute_process(COMMAND ${MSGFMT} --check --statistics -o ${MO} ${PO}
                RESULT_VARIABLE result ERROR_VARIABLE statistics)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "msgfmt refused ${PO}:\n${statistics}")
endif()
if(statistics MATCHES "fuzzy|untranslated")
  file(REMOVE ${MO})
  message(FATAL_ERROR "${PO} is incomplete: ${statistics}"
                      "Translate the entries (and drop their fuzzy marks) before building.")
endif()
