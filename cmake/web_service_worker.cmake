# Writes the page's service worker into the page folder: the template
# (web/service_worker.js) with the page's version and its list of files.
#   cmake -DPAGE_DIR=<folder> -DTEMPLATE=<template> -DPROJECT_VERSION=<x.y.z>
#         -DPAGE_FILES=<file;file...> -P web_service_worker.cmake
# The version is the project's with the first 16 hex digits of a SHA-256
# over every file's name and digest: any change to a file makes a new
# service worker, which the browser then installs in place of the old.
set(listing "")
set(quoted "'./'")
foreach(file IN LISTS PAGE_FILES)
  file(SHA256 ${PAGE_DIR}/${file} digest)
  string(APPEND listing "${file} ${digest}\n")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 digest "${listing}")
string(SUBSTRING ${digest} 0 16 digest)
set(PRISMOLA_PAGE_VERSION ${PROJECT_VERSION}-${digest})
set(PRISMOLA_PAGE_FILES ${quoted})
configure_file(${TEMPLATE} ${PAGE_DIR}/service_worker.js @ONLY)
