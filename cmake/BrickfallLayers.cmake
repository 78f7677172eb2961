# The source folders as layer libraries. Every layer gets an include root of
# its own under the build folder that holds links to its own headers and
# nothing else; a layer's sources see that root and the roots of the layers it
# links, so an include of a layer it does not link (one above it, or beside
# it) fails to compile.
#
#   brickfall_layer(<name>
#     SOURCES <files>            the library's sources
#     FOLDERS <folders>          folders under src/ whose headers it offers ("ui", "platform/replay")
#     HEADERS <files>            single headers it offers, for a folder shared with other layers
#     LINK <targets>             layers and libraries its headers need (PUBLIC: whoever links
#                                the layer sees them too)
#     PRIVATE_LINK <targets>)    those only its sources need (hidden from whoever links it)
# The target is brickfall_<name>.

set(BRICKFALL_SRC ${CMAKE_SOURCE_DIR}/src)

function(brickfall_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "SOURCES;FOLDERS;HEADERS;LINK;PRIVATE_LINK")
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  foreach(path IN LISTS L_FOLDERS L_HEADERS)
    cmake_path(GET path PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${BRICKFALL_SRC}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  add_library(brickfall_${name} STATIC ${L_SOURCES})
  target_include_directories(brickfall_${name} PUBLIC ${root})
  target_link_libraries(brickfall_${name} PUBLIC ${L_LINK})
  target_link_libraries(brickfall_${name} PRIVATE ${L_PRIVATE_LINK} brickfall_warnings)
endfunction()

# Sources of a folder under src/, without its subfolders unless RECURSE.
function(brickfall_sources out folder)
  cmake_parse_arguments(PARSE_ARGV 2 S "RECURSE" "" "")
  if(S_RECURSE)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${BRICKFALL_SRC}/${folder}/*.cpp)
  else()
    file(GLOB found CONFIGURE_DEPENDS ${BRICKFALL_SRC}/${folder}/*.cpp)
  endif()
  if(NOT found)
    message(FATAL_ERROR "src/${folder} has no sources")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The headers directly in a folder, as paths under src/ (for HEADERS).
function(brickfall_headers out folder)
  file(GLOB found CONFIGURE_DEPENDS RELATIVE ${BRICKFALL_SRC} ${BRICKFALL_SRC}/${folder}/*.h)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Everything above the engine seam, the same in every build: the replays and
# the driver beside the seam, and the game. The seam itself (brickfall_platform)
# is the caller's, as it differs between the desktop and the browser.
#
#   platform <- progress <- board          (the pieces)
#                        <- ui <- ads      (the shared screens' parts, the ad layer)
#   board, ui, ads <- play, screens        (the screens, which never include each other)
#   play, screens <- app                   (the registry: the one place that knows every screen;
#                                          they stay hidden from what links app)
function(brickfall_game_layers)
  brickfall_sources(replay_sources platform/replay RECURSE)
  brickfall_layer(replay SOURCES ${replay_sources} FOLDERS platform/replay LINK brickfall_platform)
  brickfall_sources(automation_sources platform/automation RECURSE)
  brickfall_layer(automation SOURCES ${automation_sources} FOLDERS platform/automation LINK brickfall_replay)
  brickfall_sources(progress_sources progress RECURSE)
  brickfall_layer(progress SOURCES ${progress_sources} FOLDERS progress LINK brickfall_platform)
  brickfall_sources(board_sources board RECURSE)
  brickfall_layer(board SOURCES ${board_sources} FOLDERS board LINK brickfall_platform
    PRIVATE_LINK brickfall_progress)
  brickfall_sources(ui_sources ui RECURSE)
  brickfall_layer(ui SOURCES ${ui_sources} FOLDERS ui LINK brickfall_progress)
  brickfall_sources(ads_sources ads RECURSE)
  brickfall_layer(ads SOURCES ${ads_sources} FOLDERS ads LINK brickfall_ui)
  brickfall_sources(play_sources play RECURSE)
  brickfall_layer(play SOURCES ${play_sources} FOLDERS play LINK brickfall_board brickfall_ui
    PRIVATE_LINK brickfall_ads)
  brickfall_sources(screens_sources screens RECURSE)
  brickfall_layer(screens SOURCES ${screens_sources} FOLDERS screens LINK brickfall_ui
    PRIVATE_LINK brickfall_board brickfall_ads)
  # The entry points (main.cpp, WebMain.cpp) are the builds' own.
  brickfall_sources(app_sources app RECURSE)
  list(FILTER app_sources EXCLUDE REGEX "/src/app/(main|WebMain)\\.cpp$")
  brickfall_layer(app SOURCES ${app_sources} FOLDERS app LINK brickfall_ads brickfall_replay
    PRIVATE_LINK brickfall_play brickfall_screens)
endfunction()
