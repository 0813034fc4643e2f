# The folders that ship beside the program (built-in plugins, the store page, the built-in icon
# packs): the application finds them in
# <executable folder>/../Resources, so build/bin/Kexora and the tests in build/tests both look
# in build/Resources (the key-cap styles in <executable folder>/skin). The copy is replaced
# whole whenever a file is added, removed or changed.
set(KEXORA_BUNDLE_SOURCE "${CMAKE_CURRENT_LIST_DIR}")
set(KEXORA_BUNDLE_TARGET "${CMAKE_BINARY_DIR}/Resources")
file(GLOB_RECURSE KEXORA_BUNDLE_FILES CONFIGURE_DEPENDS "${KEXORA_BUNDLE_SOURCE}/plugins/*"
  "${KEXORA_BUNDLE_SOURCE}/store/*" "${KEXORA_BUNDLE_SOURCE}/CoreConfiguration/*"
  "${KEXORA_BUNDLE_SOURCE}/icons/*" "${KEXORA_BUNDLE_SOURCE}/keyboardWeb/*" "${KEXORA_BUNDLE_SOURCE}/skin/*")
# A different file list changes the command, so ninja copies again even when only a file went.
string(SHA1 KEXORA_BUNDLE_LIST_HASH "${KEXORA_BUNDLE_FILES}")
set(KEXORA_BUNDLE_STAMP "${CMAKE_BINARY_DIR}/kexora_bundle.stamp")
add_custom_command(
  OUTPUT "${KEXORA_BUNDLE_STAMP}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${KEXORA_BUNDLE_TARGET}/plugins"
  COMMAND "${CMAKE_COMMAND}" -E copy_directory "${KEXORA_BUNDLE_SOURCE}/plugins" "${KEXORA_BUNDLE_TARGET}/plugins"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${KEXORA_BUNDLE_TARGET}/store"
  COMMAND "${CMAKE_COMMAND}" -E copy_directory "${KEXORA_BUNDLE_SOURCE}/store" "${KEXORA_BUNDLE_TARGET}/store"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${KEXORA_BUNDLE_TARGET}/icons"
  COMMAND "${CMAKE_COMMAND}" -E copy_directory "${KEXORA_BUNDLE_SOURCE}/icons" "${KEXORA_BUNDLE_TARGET}/icons"
  # The application's own pictures read from files (the tray icon).
  COMMAND "${CMAKE_COMMAND}" -E copy_directory "${KEXORA_BUNDLE_SOURCE}/CoreConfiguration" "${KEXORA_BUNDLE_TARGET}/CoreConfiguration"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${KEXORA_BUNDLE_TARGET}/keyboardWeb"
  COMMAND "${CMAKE_COMMAND}" -E copy_directory "${KEXORA_BUNDLE_SOURCE}/keyboardWeb" "${KEXORA_BUNDLE_TARGET}/keyboardWeb"
  # The key-cap styles are looked for in the program's own folder: the application's and the tests'.
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${CMAKE_BINARY_DIR}/bin/skin" "${CMAKE_BINARY_DIR}/tests/skin"
  COMMAND "${CMAKE_COMMAND}" -E copy_directory "${KEXORA_BUNDLE_SOURCE}/skin" "${CMAKE_BINARY_DIR}/bin/skin"
  COMMAND "${CMAKE_COMMAND}" -E copy_directory "${KEXORA_BUNDLE_SOURCE}/skin" "${CMAKE_BINARY_DIR}/tests/skin"
  COMMAND "${CMAKE_COMMAND}" -E echo "built-in plugins ${KEXORA_BUNDLE_LIST_HASH}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${KEXORA_BUNDLE_STAMP}"
  DEPENDS ${KEXORA_BUNDLE_FILES}
  COMMENT "Staging the built-in plugins, pages and styles in ${KEXORA_BUNDLE_TARGET}"
  VERBATIM)
add_custom_target(kexora_bundle DEPENDS "${KEXORA_BUNDLE_STAMP}")
# Everything that runs the application's code (the program, the tests, the tools) links the core.
add_dependencies(kexora_core kexora_bundle)
add_dependencies(Kexora kexora_bundle)

# The default profiles of the edition's models, packed as the application installs them.
set(KEXORA_DEFAULT_PROFILES_SOURCE "${CMAKE_SOURCE_DIR}/resources/defaultProfiles")
set(KEXORA_DEFAULT_PROFILES_TARGET "${KEXORA_BUNDLE_TARGET}/defaultData/defaultProfiles")
file(GLOB_RECURSE KEXORA_DEFAULT_PROFILE_FILES CONFIGURE_DEPENDS "${KEXORA_DEFAULT_PROFILES_SOURCE}/*")
string(SHA1 KEXORA_DEFAULT_PROFILES_HASH "${KEXORA_DEFAULT_PROFILE_FILES}")
set(KEXORA_DEFAULT_PROFILES_STAMP "${CMAKE_BINARY_DIR}/kexora_defaultprofiles.stamp")
add_custom_command(
  OUTPUT "${KEXORA_DEFAULT_PROFILES_STAMP}"
  COMMAND "${CMAKE_COMMAND}" -DSOURCE=${KEXORA_DEFAULT_PROFILES_SOURCE} -DTARGET=${KEXORA_DEFAULT_PROFILES_TARGET}
          -P "${KEXORA_BUNDLE_SOURCE}/defaultprofiles.cmake"
  COMMAND "${CMAKE_COMMAND}" -E echo "default profiles ${KEXORA_DEFAULT_PROFILES_HASH}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${KEXORA_DEFAULT_PROFILES_STAMP}"
  DEPENDS ${KEXORA_DEFAULT_PROFILE_FILES} "${KEXORA_BUNDLE_SOURCE}/defaultprofiles.cmake"
  COMMENT "Packing the default profiles into ${KEXORA_DEFAULT_PROFILES_TARGET}"
  VERBATIM)
add_custom_target(kexora_defaultprofiles DEPENDS "${KEXORA_DEFAULT_PROFILES_STAMP}")
add_dependencies(kexora_bundle kexora_defaultprofiles)

# Files the program opens from its own folder: the still boot logo that follows a GIF logo on
# the two-stage family until the user has sent one of their own.
configure_file("${KEXORA_BUNDLE_SOURCE}/beside/Plezel513Dev.jpg" "${CMAKE_BINARY_DIR}/bin/Plezel513Dev.jpg" COPYONLY)
