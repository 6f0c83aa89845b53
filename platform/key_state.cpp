#include "platform/key_state.h"
