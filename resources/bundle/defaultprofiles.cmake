# Packs every default profile source folder (resources/defaultProfiles/<model>/<language>/<name>/)
# into the package the application installs: <target>/<model>/<language>/<name>.kexoraProfile,
# a zip archive with the profile's manifest at its top. Run with -DSOURCE=... -DTARGET=...
file(REMOVE_RECURSE "${TARGET}")
file(GLOB models LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(model IN LISTS models)
  file(GLOB languages LIST_DIRECTORIES true RELATIVE "${SOURCE}/${model}" "${SOURCE}/${model}/*")
  foreach(language IN LISTS languages)
    file(GLOB packages LIST_DIRECTORIES true RELATIVE "${SOURCE}/${model}/${language}" "${SOURCE}/${model}/${language}/*")
    foreach(package IN LISTS packages)
      set(folder "${SOURCE}/${model}/${language}/${package}")
      if(NOT IS_DIRECTORY "${folder}")
        continue()
      endif()
      file(GLOB entries RELATIVE "${folder}" "${folder}/*")
      file(MAKE_DIRECTORY "${TARGET}/${model}/${language}")
      execute_process(
        COMMAND "${CMAKE_COMMAND}" -E tar cf "${TARGET}/${model}/${language}/${package}.kexoraProfile" --format=zip ${entries}
        WORKING_DIRECTORY "${folder}"
        RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "Could not pack the default profile ${folder}")
      endif()
    endforeach()
  endforeach()
endforeach()
