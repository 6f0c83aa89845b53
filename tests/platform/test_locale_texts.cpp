#include "platform/locale_texts.h"
#include <gtest/gtest.h>
