#include "core/data_files.h"
#include <gtest/gtest.h>
