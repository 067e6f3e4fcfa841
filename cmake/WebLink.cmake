# WebLink.cmake -- links the browser build's prankhouse.js/.wasm (included by app/CMakeLists.txt):
# WebGL2 only, a growing heap, no threads, IndexedDB for the preference folder, and the content
# and the two fonts the interface reads preloaded into the in-memory file system at the paths
# the desktop game reads them from. The page (web/) is assembled around it by scripts/build-web.
set(ph_font_dir /usr/share/fonts/truetype/dejavu)
# A self-built SDL2 calls these library functions from JS; named in a file, since a '$' on the
# command line would reach the shell.
set(ph_library_funcs ${CMAKE_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${ph_library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(prankhouse PRIVATE
  -sENVIRONMENT=web
  -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=0
  -lidbfs.js
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${ph_library_funcs}
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency,UTF8ToString]
  -sMINIFY_HTML=0
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/.navcache"
  "SHELL:--preload-file ${ph_font_dir}/DejaVuSans.ttf@${ph_font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${ph_font_dir}/DejaVuSans-Bold.ttf@${ph_font_dir}/DejaVuSans-Bold.ttf")
set_target_properties(prankhouse PROPERTIES SUFFIX ".js")
file(GLOB_RECURSE ph_content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
list(FILTER ph_content_files EXCLUDE REGEX "/\\.navcache/")
set_property(TARGET prankhouse APPEND PROPERTY LINK_DEPENDS ${ph_content_files})
