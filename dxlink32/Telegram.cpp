// Bus telegrams: request coding, exchange, reply checks and decoding.
#include "State.h"
