#include "core/settings_file.h"
#include <gtest/gtest.h>
