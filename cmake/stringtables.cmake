# String tables: every src/i18n/*.json becomes a typed record and its accessor
# (see src/i18n/string_table.h), generated at build time by a small host tool,
# and is compiled into velk_i18n.
function(velk_string_tables)
  file(GLOB tables CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/i18n/*.json")
  list(SORT tables)
  set(out "${CMAKE_BINARY_DIR}/generated/i18n")
  set(outputs "${out}/string_tables_registry.cpp")
  foreach(table IN LISTS tables)
    get_filename_component(name "${table}" NAME_WE)
    list(APPEND outputs "${out}/i18n/${name}.h")
  endforeach()
  # Ten tables to a unit, as the generator writes them (kTablesPerUnit).
  list(LENGTH tables count)
  math(EXPR last "(${count} + 9) / 10 - 1")
  foreach(index RANGE ${last})
    list(APPEND outputs "${out}/string_tables_${index}.cpp")
  endforeach()

  add_executable(velk-stringtables "${CMAKE_SOURCE_DIR}/src/i18n/gen/main.cpp")
  target_link_libraries(velk-stringtables PRIVATE nlohmann_json::nlohmann_json)

  add_custom_command(
    OUTPUT ${outputs}
    COMMAND velk-stringtables "${out}" ${tables}
    DEPENDS velk-stringtables ${tables}
    COMMENT "Generating string tables"
    VERBATIM)
  set_source_files_properties(${outputs} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(velk_i18n PRIVATE ${outputs})
  # Already units of ten tables each.
  set_source_files_properties(${outputs} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(velk_i18n PUBLIC "${out}")
endfunction()
