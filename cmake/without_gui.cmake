# Targets that must build and run without QtGui, QtWidgets and QtPrintSupport: the platform's
# core, the libraries that need no window, the fuzz programs and the unit tests of the codec, the
# link and the data. kv4720_without_gui(target...) marks them; kv4720_check_without_gui(), called
# once every target is declared, fails the configure when one of them links such a module,
# directly or through any library it links.

include(${CMAKE_CURRENT_LIST_DIR}/link_graph.cmake)

define_property(TARGET PROPERTY KV4720_WITHOUT_GUI
                BRIEF_DOCS "The target links no QtGui, QtWidgets or QtPrintSupport")

function(kv4720_without_gui)
  foreach(t IN LISTS ARGN)
    set_property(TARGET ${t} PROPERTY KV4720_WITHOUT_GUI ON)
  endforeach()
endfunction()

set(KV4720_GUI_MODULES Qt6::Gui Qt6::Widgets Qt6::PrintSupport)

# The targets named in one entry of a link list. A generator expression counts for every target
# it may choose ($<IF:...,a,b> for a and b, $<LINK_ONLY:a> for a).
function(kv4720_linked_targets entry out)
  set(names "")
  if(entry MATCHES "[$<>]")
    string(REPLACE "::" "@@" entry "${entry}")
    string(REGEX REPLACE "[$<>:,]" ";" tokens "${entry}")
    foreach(token IN LISTS tokens)
      string(REPLACE "@@" "::" token "${token}")
      if(TARGET "${token}")
        list(APPEND names ${token})
      endif()
    endforeach()
  elseif(TARGET "${entry}")
    set(names ${entry})
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# In OUT the chain "target -> ... -> module" by which TARGET reaches one of KV4720_GUI_MODULES,
# or "" when it reaches none.
function(kv4720_gui_chain target out)
  set(seen ${target})
  set(queue ${target})
  set(chain_${target} ${target})
  while(queue)
    list(POP_FRONT queue t)
    kv4720_link_entries(${t} links)
    foreach(entry IN LISTS links)
      kv4720_linked_targets("${entry}" names)
      foreach(name IN LISTS names)
        if(name IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${name})
        set(chain_${name} "${chain_${t}} -> ${name}")
        if(name IN_LIST KV4720_GUI_MODULES)
          set(${out} "${chain_${name}}" PARENT_SCOPE)
          return()
        endif()
        list(APPEND queue ${name})
      endforeach()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(kv4720_check_without_gui)
  set(failures "")
  kv4720_project_targets(targets)
  foreach(t IN LISTS targets)
    get_target_property(without ${t} KV4720_WITHOUT_GUI)
    if(without)
      kv4720_gui_chain(${t} chain)
      if(chain)
        string(APPEND failures "\n  ${chain}")
      endif()
    endif()
  endforeach()
  if(failures)
    message(FATAL_ERROR "Targets that must build without a GUI link one:${failures}\n"
                        "They may link the platform's core (kvplatform_core), never its GUI layer.")
  endif()
endfunction()
