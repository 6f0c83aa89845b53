#include "core/day_number.h"
#include <gtest/gtest.h>
