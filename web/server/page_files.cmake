# The page's files built into ks-web: every file of web/page/ with a name the server serves (not
# its tests, tools or node_modules), and the files the page's build makes. A generated file is
# added with
#   set_property(GLOBAL APPEND PROPERTY KS_PAGE_GENERATED "NAME=/abs/path/of/the/file")
#   set_property(GLOBAL APPEND PROPERTY KS_PAGE_GENERATED_TARGETS the_target_that_makes_it)
# anywhere in the build's CMake files: the list is read once they have all been read.
function(ks_embed_page_files target)
  set(page ${CMAKE_SOURCE_DIR}/web/page)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
       ${page}/*.html ${page}/*.css ${page}/*.js ${page}/*.mjs ${page}/*.json ${page}/*.png ${page}/*.svg
       ${page}/*.ico ${page}/*.wasm ${page}/*.woff2 ${page}/*.txt)
  list(FILTER found EXCLUDE REGEX "/web/page/(.*/)?(node_modules|tests?|tools)/")
  list(FILTER found EXCLUDE REGEX "/web/page/(.*/)?(package(-lock)?\\.json|CMakeLists\\.txt)$")
  set(entries "")
  set(depends "")
  foreach(file ${found})
    file(RELATIVE_PATH name ${page} ${file})
    list(APPEND entries "${name}=${file}")
    list(APPEND depends ${file})
  endforeach()
  get_property(generated GLOBAL PROPERTY KS_PAGE_GENERATED)
  foreach(entry ${generated})
    list(APPEND entries "${entry}")
    string(FIND "${entry}" "=" equals)
    math(EXPR after "${equals} + 1")
    string(SUBSTRING "${entry}" ${after} -1 path)
    list(APPEND depends ${path})
  endforeach()
  set(output ${CMAKE_BINARY_DIR}/generated/page_files_data.cpp)
  # One argument on the command line: the list's separator is "|" there.
  string(REPLACE ";" "|" listed "${entries}")
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
                     COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DFILES=${listed}" -P ${CMAKE_SOURCE_DIR}/web/server/embed_page_files.cmake
                     DEPENDS ${depends} ${CMAKE_SOURCE_DIR}/web/server/embed_page_files.cmake
                     COMMENT "Building the page's files into ks-web" VERBATIM)
  target_sources(${target} PRIVATE ${output})
  # The same files installed, for ks-web --page-dir and for a proxy that serves them itself.
  foreach(entry ${entries})
    string(FIND "${entry}" "=" equals)
    string(SUBSTRING "${entry}" 0 ${equals} name)
    math(EXPR after "${equals} + 1")
    string(SUBSTRING "${entry}" ${after} -1 path)
    get_filename_component(folder "${name}" DIRECTORY)
    get_filename_component(base "${name}" NAME)
    install(FILES ${path} DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrune/web/${folder} RENAME ${base})
  endforeach()
  get_property(makers GLOBAL PROPERTY KS_PAGE_GENERATED_TARGETS)
  if(makers)
    add_dependencies(${target} ${makers})
  endif()
endfunction()
