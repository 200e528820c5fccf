# nt_layer_includes(TARGET DIRS dir... ALLOWED prefix...): before TARGET is
# built, every header and source directly in each DIR may include of the
# project's own files only those under an ALLOWED prefix, so an include that
# runs back up the layers fails the build (check_layer_includes.cmake).
function(nt_layer_includes target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DIRS;ALLOWED")
  set(files "")
  foreach(dir IN LISTS arg_DIRS)
    file(GLOB dir_files CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp)
    list(APPEND files ${dir_files})
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes)
  set(script ${PROJECT_SOURCE_DIR}/cmake/check_layer_includes.cmake)
  string(REPLACE ";" "|" file_list "${files}")
  string(REPLACE ";" "|" prefix_list "${arg_ALLOWED}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${file_list}" "-DALLOWED=${prefix_list}" -DSTAMP=${stamp} -P ${script}
    DEPENDS ${files} ${script}
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
