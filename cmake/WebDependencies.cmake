# WebDependencies.cmake -- the libraries of the browser build (emscripten): SDL2, SDL2_mixer,
# Bullet and SQLite compiled for WebAssembly by tools/web/deps (PH_WEB_DEPS names its prefix),
# Debian's header-only libraries, and empty stand-ins for what the browser provides itself
# (GL through WebGL2, no threads). Defines the same target names as Dependencies.cmake so the
# module CMakeLists files stay as they are.
set(PH_WEB_DEPS "$ENV{PH_WEB_DEPS}" CACHE PATH "prefix of the web libraries (include/, lib/)")
if(NOT PH_WEB_DEPS OR NOT EXISTS "${PH_WEB_DEPS}/lib")
  message(WARNING "PH_WEB_DEPS is not set to a built prefix: the modules compile against the "
                  "desktop headers but the game cannot link")
endif()

# Header-only libraries from Debian, reached through a folder of links: adding /usr/include
# itself would put the desktop libc headers before emscripten's.
set(PH_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${PH_WEB_HEADERS})
foreach(h nlohmann glm CLI stb recastnavigation tiny_gltf.h)
  if(NOT EXISTS ${PH_WEB_HEADERS}/${h})
    file(CREATE_LINK /usr/include/${h} ${PH_WEB_HEADERS}/${h} SYMBOLIC)
  endif()
endforeach()

function(ph_web_interface name)
  cmake_parse_arguments(A "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(A_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}")
  endif()
  if(A_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${A_LIBS}")
  endif()
  if(A_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_OPTIONS "${A_OPTIONS}")
  endif()
endfunction()

set(d ${PH_WEB_DEPS})
# Before the prefix exists, Debian's SDL2 headers stand in so the modules can be compiled.
if(EXISTS ${d}/include/SDL2/SDL.h)
  set(sdl_include ${d}/include/SDL2)
else()
  set(sdl_include /usr/include/SDL2)
endif()
ph_web_interface(SDL2::SDL2 INCLUDES ${sdl_include} LIBS ${d}/lib/libSDL2.a)
ph_web_interface(SDL2_mixer::SDL2_mixer INCLUDES ${sdl_include} LIBS ${d}/lib/libSDL2_mixer.a)
if(EXISTS ${d}/include/bullet)
  set(bullet_include ${d}/include/bullet)
else()
  set(bullet_include /usr/include/bullet)
endif()
ph_web_interface(PkgConfig::BULLET INCLUDES ${bullet_include}
  LIBS "${d}/lib/libBulletDynamics.a;${d}/lib/libBulletCollision.a;${d}/lib/libLinearMath.a")
if(EXISTS ${d}/include/sqlite3.h)
  set(sqlite_include ${d}/include)
else()
  file(MAKE_DIRECTORY ${PH_WEB_HEADERS}/sqlite)
  file(CREATE_LINK /usr/include/sqlite3.h ${PH_WEB_HEADERS}/sqlite/sqlite3.h SYMBOLIC)
  set(sqlite_include ${PH_WEB_HEADERS}/sqlite)
endif()
ph_web_interface(SQLite::SQLite3 INCLUDES ${sqlite_include} LIBS ${d}/lib/libsqlite3.a)

ph_web_interface(nlohmann_json::nlohmann_json INCLUDES ${PH_WEB_HEADERS})
ph_web_interface(glm::glm INCLUDES ${PH_WEB_HEADERS})
ph_web_interface(CLI11::CLI11 INCLUDES ${PH_WEB_HEADERS})
ph_web_interface(Threads::Threads)  # no threads in the browser build
ph_web_interface(PkgConfig::GLES)   # WebGL2 through emscripten's GLES3 headers

# Debian's libstb holds the implementations only natively: compile them here.
add_library(ph_web_stb STATIC ${CMAKE_SOURCE_DIR}/src/platform/web/StbImplementation.c)
target_include_directories(ph_web_stb PUBLIC ${PH_WEB_HEADERS}/stb)
ph_web_interface(PkgConfig::STB LIBS ph_web_stb INCLUDES ${PH_WEB_HEADERS}/stb)

# Navigation: the library's headers (the blob checks read its tile layout); the browser backend
# of the runtime is linked by src/platform/CMakeLists.txt.
add_library(recast INTERFACE)
target_include_directories(recast SYSTEM INTERFACE ${PH_WEB_HEADERS}/recastnavigation)

# libcurl: the browser build's HTTP client is a browser backend.
ph_web_interface(CURL::libcurl)
