#include "core/day_number.h"
