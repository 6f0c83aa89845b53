#include "platform/drive_table.h"
#include <gtest/gtest.h>
