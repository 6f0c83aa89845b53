#include "platform/prompt_service.h"
