# dunra_expose(<target> [PUBLIC|PRIVATE]): the target, and with PUBLIC
# (the default) whatever links it, include "<folder>/x.h" from the source
# folder the target is defined in, and from no other folder. Each folder
# gets an include root in the build tree holding one link, to itself, so
# that a target sees the folders of what it links and nothing more.
function(dunra_expose target)
  set(scope PUBLIC)
  if(ARGC GREATER 1)
    set(scope ${ARGV1})
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include_roots/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()
