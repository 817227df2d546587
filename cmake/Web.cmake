# The browser build (emscripten): the same targets the native build finds, made from the libraries
# scripts/web/build.sh builds into WILDSHIFT_WEB_PREFIX and the header-only packages it links into
# WILDSHIFT_WEB_HEADERS.
set(WILDSHIFT_WEB_PREFIX "" CACHE PATH "SDL2, SDL2_mixer, Bullet and SQLite built for the browser")
set(WILDSHIFT_WEB_HEADERS "" CACHE PATH "glm, nlohmann-json and stb headers")
if(NOT WILDSHIFT_WEB_PREFIX OR NOT WILDSHIFT_WEB_HEADERS)
  message(FATAL_ERROR "The browser build is made by scripts/web/build.sh")
endif()

# libc++ 13 keeps coroutines in <experimental/coroutine>; the shim brings them into std. A routine
# that resumes another hands over to it with a tail call, which WebAssembly has as a feature of its
# own (in every browser since 2023).
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine
                    "SHELL:-isystem ${CMAKE_SOURCE_DIR}/engine/platform/web/compat")
add_link_options(-fexceptions -mtail-call)

function(web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
endfunction()

set(lib ${WILDSHIFT_WEB_PREFIX}/lib)
set(inc ${WILDSHIFT_WEB_PREFIX}/include)
web_target(glm::glm INCLUDES ${WILDSHIFT_WEB_HEADERS})
web_target(nlohmann_json::nlohmann_json INCLUDES ${WILDSHIFT_WEB_HEADERS})
web_target(Threads::Threads)
web_target(SQLite::SQLite3 INCLUDES ${inc} LIBS ${lib}/libsqlite3.a)
web_target(PkgConfig::BULLET INCLUDES ${inc}/bullet
           LIBS ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a ${lib}/libLinearMath.a)
web_target(PkgConfig::SDL2 INCLUDES ${inc}/SDL2 LIBS ${lib}/libSDL2.a)
web_target(PkgConfig::SDL2_MIXER INCLUDES ${inc}/SDL2 LIBS ${lib}/libSDL2_mixer.a)
# WebGL 2 is OpenGL ES 3.0; the shaders are GLSL ES 3.00 as they are.
web_target(PkgConfig::GLES LIBS "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2")

# The page reads the authored data and the fonts from its preloaded file package.
set(WILDSHIFT_ASSET_DIR "/assets")
