# The libraries of the browser build under the names the native build finds them by. Bullet and
# SQLite come from scripts/build-web-deps; the header-only ones from the system's include
# folder, each through a folder of its own so that no other system header is seen.
set(TALLYFRONT_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Bullet and SQLite built for WebAssembly (scripts/build-web-deps)")
foreach(lib BulletDynamics BulletCollision LinearMath sqlite3)
  if(NOT EXISTS "${TALLYFRONT_WEB_DEPS}/lib/lib${lib}.a")
    message(FATAL_ERROR "${TALLYFRONT_WEB_DEPS}/lib/lib${lib}.a is missing: run scripts/build-web-deps")
  endif()
endforeach()

set(headers "${CMAKE_BINARY_DIR}/system-headers")
foreach(dir glm nlohmann stb CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(MAKE_DIRECTORY "${headers}")
  file(CREATE_LINK "/usr/include/${dir}" "${headers}/${dir}" SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${headers}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${headers}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${headers}")

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${TALLYFRONT_WEB_DEPS}/lib/libsqlite3.a")
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE "${TALLYFRONT_WEB_DEPS}/include")

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE "${TALLYFRONT_WEB_DEPS}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${TALLYFRONT_WEB_DEPS}/lib/libBulletDynamics.a"
  "${TALLYFRONT_WEB_DEPS}/lib/libBulletCollision.a" "${TALLYFRONT_WEB_DEPS}/lib/libLinearMath.a")

# Coroutines come from std::experimental in this toolchain, which clang 14 warns about.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Catching exceptions costs the browser build about half its speed when every file pays for it,
# so only the files that catch them (reading content, the command line, a failing coroutine)
# are built for it; a throw elsewhere passes through to them or stops the program, as an
# uncaught one does natively.
add_link_options(-fexceptions)
function(tallyfront_web_exceptions)
  file(GLOB content_sources ${PROJECT_SOURCE_DIR}/game/content/*.cpp)
  set_source_files_properties(${content_sources} DIRECTORY ${PROJECT_SOURCE_DIR}/game
    PROPERTIES COMPILE_OPTIONS -fexceptions)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/app/ProgramOptions.cpp ${PROJECT_SOURCE_DIR}/app/Validate.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/app PROPERTIES COMPILE_OPTIONS -fexceptions)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/core/Coroutine.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/engine PROPERTIES COMPILE_OPTIONS -fexceptions)
endfunction()
