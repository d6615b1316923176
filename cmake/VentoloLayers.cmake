# The layers of the program, bottom up: the one table the build, the check
# below and the README's table follow. Each layer is a folder of ventolo/
# with a logic library ventolo_<layer> (QtCore at most) and, where it has
# windows, ventolo_<layer>_ui above it. A library may link what lies in its
# own layer's logic or below; windows may also link the windows of their own
# layer or below.
set(VENTOLO_LAYERS base documents connection functions reports diagrams autoread views shell)

# Libraries that draw or print without a window of their own: they stand at
# their layer's logic but may bring QtWidgets along (the chart control is a
# widget); every other logic library must stay free of it, so that
# ventolo-cli and the automatic reading run without a display library.
set(VENTOLO_LAYER_DRAWING ventolo_autoread_druck)

# The rank of a target in the table (layer * 2, plus 1 for windows), or -1
# for a target outside it (the controls, the device library, Qt).
function(ventolo_layer_rank target out)
  set(rank -1)
  if(target MATCHES "^ventolo_([a-z]+)(_ui|_druck)?$")
    list(FIND VENTOLO_LAYERS "${CMAKE_MATCH_1}" layer)
    if(layer GREATER -1)
      math(EXPR rank "${layer} * 2")
      if(CMAKE_MATCH_2 STREQUAL "_ui")
        math(EXPR rank "${rank} + 1")
      endif()
    endif()
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# The targets a target links directly, without generator expressions' wrappers.
function(_ventolo_direct_links target out)
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  set(result "")
  foreach(item IN LISTS links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(TARGET ${item})
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        set(item ${aliased})
      endif()
      list(APPEND result ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# True in `out` when `target` reaches Qt6::Widgets through its links.
function(_ventolo_reaches_widgets target out)
  set(seen ${target})
  set(todo ${target})
  set(found FALSE)
  while(todo AND NOT found)
    list(POP_FRONT todo current)
    _ventolo_direct_links(${current} links)
    foreach(l IN LISTS links)
      if(l STREQUAL "Qt6::Widgets")
        set(found TRUE)
        break()
      endif()
      if(NOT l IN_LIST seen)
        list(APPEND seen ${l})
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Fails the configure step when a library of the table links one of a higher
# rank, or when a logic library reaches QtWidgets. Call it once every target
# of the table exists.
function(ventolo_check_layers)
  set(faults "")
  foreach(layer IN LISTS VENTOLO_LAYERS)
    foreach(target ventolo_${layer} ventolo_${layer}_ui ventolo_${layer}_druck)
      if(NOT TARGET ${target})
        continue()
      endif()
      ventolo_layer_rank(${target} rank)
      _ventolo_direct_links(${target} links)
      foreach(l IN LISTS links)
        ventolo_layer_rank(${l} lrank)
        if(lrank GREATER rank)
          list(APPEND faults "${target} links ${l}, which lies above it")
        endif()
      endforeach()
      math(EXPR kind "${rank} % 2")
      if(kind EQUAL 0 AND NOT target IN_LIST VENTOLO_LAYER_DRAWING)
        _ventolo_reaches_widgets(${target} widgets)
        if(widgets)
          list(APPEND faults "${target} is logic but reaches Qt6::Widgets")
        endif()
      endif()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Layer rule broken (cmake/VentoloLayers.cmake):\n  ${text}")
  endif()
endfunction()
