#include "core/store_setup.h"
#include <gtest/gtest.h>
