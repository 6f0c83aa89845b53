#include "core/field_reader.h"
#include <gtest/gtest.h>
