# Compiles a one-line file including HEADER against the include folder of MODULE and
# compares the outcome with the table: "reaches" must compile, "stops" must fail for
# want of that very header.
set(cases
  "base engine/math/Vec2.h reaches"
  "base engine/nodes/Node.h stops"
  "base engine/app/Director.h stops"
  "renderer engine/base/Log.h reaches"
  "renderer engine/nodes/Sprite.h stops"
  "text engine/renderer/Image.h stops"
  "nodes engine/text/FontRasterizer.h reaches"
  "nodes engine/actions/ActionManager.h reaches"
  "nodes engine/platform/GLView.h stops"
  "nodes engine/ui/Widget.h stops"
  "ui engine/armature/Armature.h stops"
  "particles engine/nodes/Sprite.h reaches"
  "audio engine/renderer/Renderer.h stops"
  "platform engine/nodes/Node.h stops"
  "platform engine/renderer/Renderer.h reaches"
  "app engine/platform/GLView.h reaches"
  "app engine/ui/Button.h reaches")

set(failures 0)
foreach(entry ${cases})
  separate_arguments(fields UNIX_COMMAND "${entry}")
  list(GET fields 0 module)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  string(MAKE_C_IDENTIFIER "${module}_${header}" probe)
  set(source ${SCRATCH}/${probe}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} -std=c++17 -fsyntax-only -I${FOLDERS}/engine_${module} ${source}
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(expected STREQUAL "reaches" AND NOT result EQUAL 0)
    message(SEND_ERROR "${module} cannot include ${header}:\n${errors}")
    math(EXPR failures "${failures} + 1")
  elseif(expected STREQUAL "stops")
    if(result EQUAL 0)
      message(SEND_ERROR "${module} includes ${header}, which lies above or beside it")
      math(EXPR failures "${failures} + 1")
    elseif(NOT errors MATCHES "${header}: No such file")
      message(SEND_ERROR "${module} including ${header} failed, but not for want of it:\n${errors}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) broke the engine's layers")
endif()
