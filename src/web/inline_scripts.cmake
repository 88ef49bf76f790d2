# Writes OUTPUT, the page INPUT with each <script src="NAME"></script> in it replaced by the
# script NAME of the folder SCRIPTS itself, so that the browser has every script with the
# page and runs each as soon as it is parsed, without a request of its own.
# Usage: cmake -DINPUT=... -DSCRIPTS=... -DOUTPUT=... -P inline_scripts.cmake
file(READ ${INPUT} page)
string(REGEX MATCHALL "<script src=\"[^\"]+\"></script>" tags "${page}")
foreach(tag IN LISTS tags)
  string(REGEX REPLACE "<script src=\"([^\"]+)\"></script>" "\\1" name "${tag}")
  file(READ ${SCRIPTS}/${name} script)
  # The page's parser ends a script at the first </script, wherever it stands.
  string(TOLOWER "${script}" lower)
  if(lower MATCHES "</script")
    message(FATAL_ERROR "${name} holds </script, which would end it inside the page")
  endif()
  string(REPLACE "${tag}" "<script>\n${script}</script>" page "${page}")
endforeach()
file(WRITE ${OUTPUT} "${page}")
