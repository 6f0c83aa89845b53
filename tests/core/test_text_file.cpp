#include "core/text_file.h"
#include <gtest/gtest.h>
