#include "platform/instance_lock.h"
#include <gtest/gtest.h>
