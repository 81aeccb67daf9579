# Precompiled headers, one set per layer of the platform: the standard and Qt headers most files
# include are compiled once by each layer's library (platform/core/precompiled.h by
# kvplatform_core, platform/gui/precompiled.h by kvplatform_gui), and once more with GoogleTest
# and Qt Test by a test support library of each layer (tests/support/precompiled_core_tests.h by
# kvtest_core_main, tests/support/precompiled_tests.h by kvtest_gui_main). Every other target
# that links a layer reuses the set of the highest layer it links: one that links the core and
# no GUI is compiled without a widget header, so that a file of it that includes one fails to
# build. Other targets are built with other flags and keep plain compiles.
if(NOT KV4720_PCH)
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/link_graph.cmake)

# In OUT: "gui" when TARGET links kvplatform_gui, directly or through the project's libraries,
# else "core" when it links kvplatform_core, else "".
function(kv4720_platform_layer target out)
  set(layer "")
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL "kvplatform_gui")
      set(${out} gui PARENT_SCOPE)
      return()
    elseif(t STREQUAL "kvplatform_core")
      set(layer core)
    endif()
    kv4720_link_entries(${t} links)
    foreach(l IN LISTS links)
      # Plain target names only: generator expressions choose between targets that link the same.
      if(NOT l MATCHES "[$<>]" AND TARGET ${l})
        list(APPEND queue ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

set(kv4720_pch_library_core kvplatform_core)
set(kv4720_pch_library_gui kvplatform_gui)
set(kv4720_pch_test_core kvtest_core_main)
set(kv4720_pch_test_gui kvtest_gui_main)
set(kv4720_pch_builders kvplatform_core kvplatform_gui kvtest_core_main kvtest_gui_main)

function(kv4720_precompile_targets)
  kv4720_project_targets(targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR t IN_LIST kv4720_pch_builders)
      continue()
    endif()
    get_target_property(own ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(listed ${t} PRECOMPILE_HEADERS)
    if(own OR listed)
      continue()
    endif()
    kv4720_platform_layer(${t} layer)
    if(NOT layer)
      continue()
    endif()
    get_target_property(test ${t} KV4720_TEST)
    set(test_builder ${kv4720_pch_test_${layer}})
    if(test AND TARGET ${test_builder})
      # The reused headers were built with Qt Test's definitions.
      target_link_libraries(${t} PRIVATE Qt6::Test)
      target_precompile_headers(${t} REUSE_FROM ${test_builder})
      # A test program's moc file is all but empty: loading the headers would cost more than it.
      get_target_property(binary_dir ${t} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${t}_autogen/mocs_compilation.cpp
                                  TARGET_DIRECTORY ${t} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    elseif(NOT test)
      target_precompile_headers(${t} REUSE_FROM ${kv4720_pch_library_${layer}})
    endif()
  endforeach()
endfunction()

kv4720_precompile_targets()
