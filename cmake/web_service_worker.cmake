# cmake -DPAGE_DIR=... -DTEMPLATE=... -DFILES=a,b,... -P web_service_worker.cmake
# Writes the page's service worker from its template: the files it keeps for offline play,
# and the build's version, a hash of those files, so that any change to one is a new worker.
foreach(var PAGE_DIR TEMPLATE FILES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web_service_worker.cmake needs -D${var}")
  endif()
endforeach()

string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(quoted "")
foreach(file IN LISTS FILES)
  file(SHA256 "${PAGE_DIR}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 GORMELAX_PAGE_VERSION)
list(JOIN quoted ", " GORMELAX_PAGE_FILES)
configure_file("${TEMPLATE}" "${PAGE_DIR}/service_worker.js" @ONLY)
