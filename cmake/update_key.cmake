# The public key that installers of new versions must be signed with, pinned
# into the program at build time. Release builds set it; without it every
# downloaded installer fails its check and nothing is ever started.
set(VELK_UPDATE_PUBLIC_KEY "" CACHE STRING
    "Public key for installer signatures: PEM text, or the path of a PEM file")

# velk_update_key(<target>): compiles the key into <target> as "update_key.h".
function(velk_update_key target)
  set(pem "${VELK_UPDATE_PUBLIC_KEY}")
  if(pem AND NOT pem MATCHES "-----BEGIN")
    get_filename_component(file "${pem}" ABSOLUTE BASE_DIR "${CMAKE_SOURCE_DIR}")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "VELK_UPDATE_PUBLIC_KEY: no file ${file}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" pem)
  endif()
  if(pem MATCHES "\\)velkpem\"")
    message(FATAL_ERROR "VELK_UPDATE_PUBLIC_KEY does not read as a PEM key")
  endif()
  set(VELK_UPDATE_PUBLIC_KEY_PEM "${pem}")
  set(out "${CMAKE_BINARY_DIR}/generated/update_key")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/update_key.h.in" "${out}/update_key.h" @ONLY)
  target_include_directories(${target} PRIVATE "${out}")
endfunction()
