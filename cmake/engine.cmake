# The engine's modules, one static library each, shared by the desktop build, the
# browser build and the test build of the browser's forms.
#
# A module compiles against an include folder of its own in the build tree that holds
# links to its own folders and to those of the modules it may use, and nothing else:
# an include of a module above it, or beside it, does not compile. Only the engine as a
# whole (the interface target NAME) carries the repository root to the game.
#
#   lumora_engine(NAME [FORMS folder/File ...])
#
# makes NAME_<module> for every module and NAME linking them all; each FORMS entry swaps
# engine/folder/File.cpp for engine/folder/web/File.cpp. NAME_MODULES lists the module
# targets, for callers that set properties on them.

# Module: its folders, then the modules it builds on (lower ones first).
set(lumora_engine_modules math base renderer text nodes ui armature particles audio platform app)
set(lumora_engine_math_folders math)
set(lumora_engine_math_uses)
set(lumora_engine_base_folders base)
set(lumora_engine_base_uses math)
set(lumora_engine_renderer_folders renderer)
set(lumora_engine_renderer_uses base)
set(lumora_engine_text_folders text)
set(lumora_engine_text_uses base)
# Nodes run actions and actions move nodes: one library for both folders.
set(lumora_engine_nodes_folders nodes actions)
set(lumora_engine_nodes_uses renderer text)
set(lumora_engine_ui_folders ui)
set(lumora_engine_ui_uses nodes)
set(lumora_engine_armature_folders armature)
set(lumora_engine_armature_uses nodes)
set(lumora_engine_particles_folders particles)
set(lumora_engine_particles_uses nodes)
set(lumora_engine_audio_folders audio)
set(lumora_engine_audio_uses base)
set(lumora_engine_platform_folders platform)
set(lumora_engine_platform_uses renderer)
set(lumora_engine_app_folders app)
set(lumora_engine_app_uses ui armature particles audio platform)

include(${CMAKE_CURRENT_LIST_DIR}/unity.cmake)
# Sources that compile alone (see unity.cmake), besides every file with a browser form,
# which stays an object of its own so that either form can take its place at link time.
set(lumora_engine_alone particles/ParticleSystemQuad)

function(lumora_engine name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FORMS")
  set(targets)
  foreach(module ${lumora_engine_modules})
    # The folders this module may include: its own and, through the modules it uses,
    # theirs (each module's list is complete once made, lower modules coming first).
    set(visible ${lumora_engine_${module}_folders})
    foreach(used ${lumora_engine_${module}_uses})
      list(APPEND visible ${visible_${used}})
    endforeach()
    list(REMOVE_DUPLICATES visible)
    set(visible_${module} ${visible})

    set(sources)
    foreach(folder ${lumora_engine_${module}_folders})
      file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/${folder}/*.cpp)
      list(APPEND sources ${folder_sources})
    endforeach()
    foreach(form ${arg_FORMS})
      get_filename_component(folder ${form} DIRECTORY)
      get_filename_component(file ${form} NAME)
      list(FIND sources ${CMAKE_SOURCE_DIR}/engine/${form}.cpp found)
      if(found GREATER -1)
        list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/engine/${form}.cpp)
        list(APPEND sources ${CMAKE_SOURCE_DIR}/engine/${folder}/web/${file}.cpp)
      endif()
    endforeach()

    # A path that climbs out of its folder would get past the include folder.
    foreach(folder ${lumora_engine_${module}_folders})
      file(GLOB_RECURSE folder_files ${CMAKE_SOURCE_DIR}/engine/${folder}/*.h ${CMAKE_SOURCE_DIR}/engine/${folder}/*.cpp)
      foreach(file ${folder_files})
        file(STRINGS ${file} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\.")
        if(climbing)
          message(FATAL_ERROR "${file}: engine headers are included as \"engine/<module>/X.h\": ${climbing}")
        endif()
      endforeach()
    endforeach()

    set(root ${CMAKE_BINARY_DIR}/engine-include/${name}_${module})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/engine)
    foreach(folder ${visible})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/engine/${folder} ${root}/engine/${folder} SYMBOLIC)
    endforeach()

    add_library(${name}_${module} STATIC ${sources})
    target_include_directories(${name}_${module} PRIVATE ${root})
    set(alone)
    foreach(source ${sources})
      get_filename_component(folder ${source} DIRECTORY)
      get_filename_component(file ${source} NAME_WE)
      file(RELATIVE_PATH form ${CMAKE_SOURCE_DIR}/engine ${folder}/${file})
      if(form IN_LIST lumora_engine_alone OR EXISTS ${folder}/web/${file}.cpp OR folder MATCHES "/web$")
        list(APPEND alone ${source})
      endif()
    endforeach()
    lumora_unity(${name}_${module} ALONE ${alone})
    foreach(used ${lumora_engine_${module}_uses})
      target_link_libraries(${name}_${module} PUBLIC ${name}_${used})
    endforeach()
    list(APPEND targets ${name}_${module})
  endforeach()

  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} INTERFACE ${name}_app)
  set(${name}_MODULES ${targets} PARENT_SCOPE)
endfunction()

# The desktop's libraries under the engine NAME made by lumora_engine: SDL2 for the
# view, libjpeg, libpng and SDL_image in the picture codec, SDL_ttf for text, SDL_mixer for sound.
function(lumora_engine_desktop_libraries name)
  target_link_libraries(${name}_base PRIVATE nlohmann_json::nlohmann_json)
  target_link_libraries(${name}_renderer PUBLIC PkgConfig::GLES
                        PRIVATE PkgConfig::SDL2_IMAGE PkgConfig::JPEG PkgConfig::PNG)
  target_link_libraries(${name}_text PRIVATE PkgConfig::SDL2_TTF)
  target_link_libraries(${name}_armature PRIVATE nlohmann_json::nlohmann_json)
  target_link_libraries(${name}_particles PRIVATE pugixml::pugixml)
  target_link_libraries(${name}_audio PRIVATE PkgConfig::SDL2_MIXER)
  target_link_libraries(${name}_platform PRIVATE PkgConfig::SDL2)
endfunction()
