#include "core/store_setup.h"
