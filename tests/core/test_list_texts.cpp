#include "core/list_texts.h"
#include <gtest/gtest.h>
