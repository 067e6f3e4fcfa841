# WebLink.cmake -- links the browser build's prankhouse.js/.wasm (included by app/CMakeLists.txt):
# WebGL2 only, a growing heap, no threads, IndexedDB for the preference folder, and the content
# and the two fonts the interface reads preloaded into the in-memory file system at the paths
# the desktop game reads them from. The page (web/) is assembled around it by scripts/build-web.
# The clips ship as IMA ADPCM (a quarter of the 16-bit PCM, decoded by SDL when a clip is first
# read): the music alone is 2.6 MB of the download as compressed PCM and 0.55 MB so.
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
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/audio"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/web-audio@/content/audio"
  "SHELL:--preload-file ${ph_font_dir}/DejaVuSans.ttf@${ph_font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${ph_font_dir}/DejaVuSans-Bold.ttf@${ph_font_dir}/DejaVuSans-Bold.ttf")
set_target_properties(prankhouse PROPERTIES SUFFIX ".js")
file(GLOB_RECURSE ph_content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
list(FILTER ph_content_files EXCLUDE REGEX "/\\.navcache/")
set_property(TARGET prankhouse APPEND PROPERTY LINK_DEPENDS ${ph_content_files})

find_program(PH_SOX sox REQUIRED)
file(GLOB ph_clip_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/audio/*.wav)
set(ph_web_clips)
foreach(clip ${ph_clip_files})
  get_filename_component(name ${clip} NAME)
  set(out ${CMAKE_BINARY_DIR}/web-audio/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-audio
    COMMAND ${PH_SOX} ${clip} -e ima-adpcm ${out}
    DEPENDS ${clip} VERBATIM)
  list(APPEND ph_web_clips ${out})
endforeach()
add_custom_target(ph_web_clips DEPENDS ${ph_web_clips})
add_dependencies(prankhouse ph_web_clips)
set_property(TARGET prankhouse APPEND PROPERTY LINK_DEPENDS ${ph_web_clips})
