#include "core/recurrence.h"
