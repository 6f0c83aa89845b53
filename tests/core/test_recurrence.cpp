#include "core/recurrence.h"
#include <gtest/gtest.h>
