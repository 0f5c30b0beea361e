# Unity builds for the engine's modules, the game and the desktop host: a target compiles
# as unity files of up to eight of its sources each (CMake's batches, in the order of the
# folders), so the big headers (the standard library, JSON, SDL) are read once a batch
# instead of once a source; that halves the target's compile time in each of the three
# trees (desktop, sanitized, browser). The names local to a file must then differ from
# those of the other files of its batch: a file that cannot have that is named in ALONE
# and compiles by itself. (The test programs group their files by name instead, see
# tests/CMakeLists.txt.) -DLUMORA_UNITY_BUILD=OFF compiles every source alone (for a look
# at what a file includes: in a unity file it also sees what the files before it included).
#
#   lumora_unity(TARGET [ALONE source ...])
option(LUMORA_UNITY_BUILD "Compile the engine, the game, the host and the tests as unity files" ON)

function(lumora_unity target)
  if(NOT LUMORA_UNITY_BUILD)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ALONE")
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(arg_ALONE)
    set_source_files_properties(${arg_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# The game's sources that compile alone: their file-local names (a file's own assert tag,
# font, z orders) repeat those of files beside them.
set(LUMORA_GAME_ALONE)
foreach(file Layer/ToastLayer Scene/ShowModel Scene/Spa Scribble/ScribbleArmatureNode Scribble/ScribbleNode
             Scribble/ScribbleShape)
  list(APPEND LUMORA_GAME_ALONE ${CMAKE_SOURCE_DIR}/Classes/${file}.cpp)
endforeach()
