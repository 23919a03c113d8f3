# Removes from the compiled course folder DIR every file with a DOS name that is not in KEEP
# (a comma-separated list): a lesson whose source was taken out of courses/ must not linger in
# an old build folder, since the machine set-up copies every DOS-named file it finds here onto
# drive B. The build's own files (CMakeFiles, cmake_install.cmake...) have no DOS name and stay.
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" keep "${KEEP}")
file(GLOB present LIST_DIRECTORIES false RELATIVE "${DIR}" "${DIR}/*")
foreach(name ${present})
  if(NOT name MATCHES "^([A-Z0-9_~!#%&@^-]+)(\\.([A-Z0-9_~!#%&@^-]+))?$" OR name IN_LIST keep)
    continue()
  endif()
  string(LENGTH "${CMAKE_MATCH_1}" base)
  string(LENGTH "${CMAKE_MATCH_3}" extension)
  if(base LESS_EQUAL 8 AND extension LESS_EQUAL 3)
    message(STATUS "Removing ${name}: no longer part of the course")
    file(REMOVE "${DIR}/${name}")
  endif()
endforeach()
