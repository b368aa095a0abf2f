# ropefall_layer_root(<target> <folder>...): the target's include root holds only these folders
# (as links in the build tree): folders of src/platform, or of src for the game's own code. Its
# code and every target that links it find "physics/world.h" but not the header of a layer it
# does not link: a wrong-way include fails to compile instead of waiting for a review.
function(ropefall_layer_root target)
  set(root ${PROJECT_BINARY_DIR}/layer_roots/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/platform/${folder})
      set(source ${PROJECT_SOURCE_DIR}/src/platform/${folder})
    elseif(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${folder})
      set(source ${PROJECT_SOURCE_DIR}/src/${folder})
    else()
      message(FATAL_ERROR "ropefall_layer_root(${target}): no folder ${folder} in src/platform or src")
    endif()
    file(CREATE_LINK ${source} ${root}/${folder} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
