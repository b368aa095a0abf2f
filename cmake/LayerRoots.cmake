# ropefall_layer_root(<target> <folder>...): the target's include root holds only these folders
# of src/platform (as links in the build tree), so its code and every target that links it find
# "physics/world.h" but not the header of a layer it does not link: a wrong-way include fails to
# compile instead of waiting for a review.
function(ropefall_layer_root target)
  set(root ${PROJECT_BINARY_DIR}/layer_roots/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/platform/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
