# WebBuild.cmake -- compiler settings of the browser build: the toolchain's missing C++20 pieces
# (one compat header, forced into every file), C++ exceptions (a corrupt stored record or a bad
# page parameter is caught as on desktop instead of aborting the page), and the libraries.
set(PH_BENCH OFF CACHE BOOL "" FORCE)
set(PH_FUZZ OFF CACHE BOOL "" FORCE)
set(PH_WEB_COMPAT ${CMAKE_SOURCE_DIR}/src/platform/web/compat)
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PH_WEB_COMPAT}/WebCompat.h>"
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${PH_WEB_COMPAT}>"
  -fexceptions)
add_link_options(-fexceptions)
include(WebDependencies)
option(PH_WEB_INTERIM_NAV "link the temporary no-navigation stand-in (until the web backend)" ON)
option(PH_WEB_INTERIM_HTTP "link the temporary no-HTTP stand-in (until the fetch backend)" ON)
