# Checks prune_stale.cmake on a folder like an old build's: the lessons of the course and the
# build's own files stay, a lesson whose source is gone goes.
set(dir "${WORK}/prune_check")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}/CMakeFiles")
foreach(name NIGHTSKY.CBT NIGHTSKY.NDX SKYCLASS WELCOME.CBT WELCOME.NDX OLDCLASS cmake_install.cmake Notes.txt)
  file(WRITE "${dir}/${name}" "")
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -DDIR=${dir} -DKEEP=NIGHTSKY.CBT,NIGHTSKY.NDX,SKYCLASS
                        -P "${CMAKE_CURRENT_LIST_DIR}/prune_stale.cmake"
                RESULT_VARIABLE status OUTPUT_QUIET)
file(GLOB left RELATIVE "${dir}" "${dir}/*")
list(SORT left)
set(expected CMakeFiles NIGHTSKY.CBT NIGHTSKY.NDX Notes.txt SKYCLASS cmake_install.cmake)
list(SORT expected)
file(REMOVE_RECURSE "${dir}")
if(NOT status EQUAL 0 OR NOT left STREQUAL expected)
  message(FATAL_ERROR "after pruning: '${left}' (status ${status}), expected '${expected}'")
endif()
