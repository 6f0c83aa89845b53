#include "core/display_order.h"
