# Run by ctest before and after the other tests, all of which run with HOME pointed at
# the folder HOME: `-D MODE=prepare` empties it, `-D MODE=check` fails when any test
# left something in it (settings, a database copy, photos, caches).
if(MODE STREQUAL "prepare")
  file(REMOVE_RECURSE "${HOME}")
  file(MAKE_DIRECTORY "${HOME}")
elseif(MODE STREQUAL "check")
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${HOME}" "${HOME}/*" "${HOME}/.*")
  if(left)
    list(JOIN left "\n  " listing)
    message(FATAL_ERROR "the tests wrote into the home folder ${HOME}:\n  ${listing}")
  endif()
  message(STATUS "the home folder ${HOME} is untouched")
else()
  message(FATAL_ERROR "MODE must be prepare or check")
endif()
