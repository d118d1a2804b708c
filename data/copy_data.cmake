# cmake -DSRC=<data folder> -DDST=<program folder> -P copy_data.cmake
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(rel ${files})
  # The build's own files, the icon's generator and the command reference's source are not data.
  if(rel MATCHES "^(CMakeLists\\.txt|copy_data\\.cmake|make_pdf\\.cmake)$"
     OR rel MATCHES "\\.(tcl|ms)$")
    continue()
  endif()
  set(dst ${DST}/${rel})
  # Written by the program: default.cfg and the user dictionaries lexmora_<lang>.dict (the
  # supplementary lists beside them are read-only and are refreshed).
  set(user_file FALSE)
  if(rel MATCHES "(^|/)default\\.cfg$")
    set(user_file TRUE)
  elseif(rel MATCHES "^Dictionaries/lexmora_[^/]*\\.dict$" AND NOT rel MATCHES "_supplementary\\.dict$")
    set(user_file TRUE)
  endif()
  if(user_file AND EXISTS ${dst})
    continue()
  endif()
  get_filename_component(dir ${dst} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  if(user_file)
    file(COPY_FILE ${SRC}/${rel} ${dst})
  else()
    file(COPY_FILE ${SRC}/${rel} ${dst} ONLY_IF_DIFFERENT)
  endif()
endforeach()
