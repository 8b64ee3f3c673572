# Extracts po/ferrolay.pot from the sources, as the translators' tools
# expect it: the core's templates and captions (N_, NP_ for a counted
# pair) and ferrolay-gen's own texts (_, said, saidPlural). The texts use
# %1 … %9, never printf's directives, so none is checked as c-format.
# -DSOURCE=<tree> -DPOT=<output> [-DPO=<catalogue to merge into>]
file(GLOB_RECURSE sources RELATIVE ${SOURCE}
     ${SOURCE}/core/*.cpp ${SOURCE}/core/*.h ${SOURCE}/cli/*.cpp ${SOURCE}/cli/*.h)
list(SORT sources)
set(keywords)
foreach(k N_:1 NP_:1,2 _:1 said:1 saidPlural:1,2)
  string(REGEX REPLACE ":.*" "" name ${k})
  list(APPEND keywords --keyword=${k} --flag=${name}:1:no-c-format)
endforeach()
list(APPEND keywords --flag=NP_:2:no-c-format --flag=saidPlural:2:no-c-format)
execute_process(COMMAND xgettext ${keywords} --from-code=UTF-8 --add-location=file --sort-by-file
                        --package-name=Ferrolay
                        -o ${POT} ${sources}
                WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "xgettext failed: ${errors}")
endif()
if(PO)
  execute_process(COMMAND msgmerge --quiet --update --backup=none --add-location=file ${PO} ${POT}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "msgmerge failed on ${PO}")
  endif()
endif()
