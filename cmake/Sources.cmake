# A library is every .cpp below its folders; headers are included from the repo root
# ("engine/scene/SceneObject.h"), so a path in an include names the folder of the class.
function(kestrune_library name)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  # Builds without some libraries (the web one) name the files that need them (cmake/LeftOut.cmake).
  foreach(pattern IN LISTS KESTRUNE_LEFT_OUT)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${pattern}$")
  endforeach()
  if(NOT sources)
    set(sources "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  kestrune_warnings(${name})
endfunction()

# Components and assets register themselves from static objects in their own source files,
# so executables take every object file of the libraries, not only the referenced ones.
function(kestrune_link_all target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()
