#include "platform/scripted_prompts.h"
#include <gtest/gtest.h>
