# cmake -DGROFF=<groff> -DSRC=<file.ms> -DDST=<file.pdf> -P make_pdf.cmake
# Typesets into a file beside the target and renames it over the old one, so a failed run never
# leaves a cut-off PDF behind.
get_filename_component(dir ${DST} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
set(tmp ${DST}.part)
execute_process(COMMAND ${GROFF} -t -ms -Tpdf ${SRC}
  OUTPUT_FILE ${tmp} ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR err MATCHES "error")
  file(REMOVE ${tmp})
  message(FATAL_ERROR "groff could not typeset ${SRC} (${rc}): ${err}")
endif()
file(RENAME ${tmp} ${DST})
