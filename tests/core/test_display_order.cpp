#include "core/display_order.h"
#include <gtest/gtest.h>
