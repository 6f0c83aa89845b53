#include "platform/scripted_prompts.h"
