// Former private name of the port map, kept while programs still include it.
#pragma once

#include "dxlink32_portmap.h"
