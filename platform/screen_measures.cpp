#include "platform/screen_measures.h"
